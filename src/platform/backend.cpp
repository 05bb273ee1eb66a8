#include "platform/backend.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "platform/display/renderer.h"
#include "platform/display/window_size.h"

namespace kistwart {

TextConsole::Cells shown_frame(const Devices& devices, int rows, int columns, const WindowNotice& notice) {
  TextConsole::Cells frame = devices.console.cells();
  const MouseDriver& mouse = devices.mouse;
  if (mouse.installed() && mouse.pointer_shown()) draw_pointer(frame, mouse.pointer_row(), mouse.pointer_column());
  if (notice && !window_fits(rows, columns)) overlay_window_notice(frame, rows, columns, notice(rows, columns));
  return frame;
}

int milliseconds_until(std::chrono::steady_clock::time_point when, std::chrono::steady_clock::time_point now) {
  if (when <= now) return 0;
  const auto ms = std::chrono::ceil<std::chrono::milliseconds>(when - now).count();
  return static_cast<int>(std::min<long long>(ms, 60'000));
}

WakeWatch::WakeWatch(const Devices& devices, Wake wake)
    : devices_(devices),
      wake_(wake),
      keys_before_(devices.keys.arrivals()),
      presses_before_(devices.mouse.presses()) {}

bool WakeWatch::woken() const {
  return (wakes_on_key(wake_) && devices_.keys.arrivals() != keys_before_) ||
         (wakes_on_press(wake_) && devices_.mouse.presses() != presses_before_);
}

NoMouse no_mouse_reason(bool input_is_terminal, bool output_is_terminal, const char* term) {
  if (!output_is_terminal) return NoMouse::kOutputNotTerminal;
  if (!input_is_terminal) return NoMouse::kInputNotTerminal;
  if (term == nullptr || *term == '\0') return NoMouse::kTermUnset;
  if (std::strcmp(term, "dumb") == 0) return NoMouse::kTermDumb;
  return NoMouse::kNone;
}

std::string_view describe(NoMouse reason) {
  switch (reason) {
    case NoMouse::kNone: return {};
    case NoMouse::kOutputNotTerminal: return "standard output is not a terminal";
    case NoMouse::kInputNotTerminal: return "standard input is not a terminal";
    case NoMouse::kTermUnset: return "TERM is not set";
    case NoMouse::kTermDumb: return "TERM is dumb";
  }
  return {};
}

void Backend::error_line(std::string_view line) {
  std::fwrite(line.data(), 1, line.size(), stderr);
  std::fputc('\n', stderr);
  std::fflush(stderr);
}

}  // namespace kistwart
