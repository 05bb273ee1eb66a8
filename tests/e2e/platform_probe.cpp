// A small program on the platform layer alone, driven by the end-to-end tests: it sets up the
// screen, draws glyphs and colours, then logs what every poll of the mouse and keyboard reads.
// Escape ends it normally; "e" ends it through the error report.


#include <cstdio>
#include <memory>
#include <deque>
#include <string>

#include "platform/platform.h"
#include "platform/system_backend.h"

namespace {

using namespace kistwart;

constexpr int kLogTop = 10;
constexpr std::size_t kLogRows = 30;

void draw(TextConsole& c) {
  c.color(14, 1);
  c.locate(1, 1);
  c.print("platform probe", Ending::kLine);
  // Every byte that prints as a glyph, control codes left out.
  std::string glyphs;
  for (int b = 1; b < 256; ++b) {
    if (b == 7 || (b >= 9 && b <= 13) || (b >= 28 && b <= 31)) continue;
    glyphs += static_cast<char>(b);
  }
  c.color(7, 1);
  c.locate(3, 1);
  c.print(glyphs.substr(0, 80));
  c.locate(4, 1);
  c.print(glyphs.substr(80, 80));
  c.locate(5, 1);
  c.print(glyphs.substr(160));
  c.locate(7, 1);
  for (int fg = 0; fg < 16; ++fg) {
    c.color(fg, 7 - fg % 8);
    c.print(std::string(1, static_cast<char>('A' + fg)));
  }
  c.color(28, 1);
  c.print(" blink");
}

}  // namespace

int main() {
  Devices devices;
  const std::unique_ptr<Backend> backend = make_system_backend(devices);
  Platform platform(devices, *backend);
  TextConsole& c = platform.console();
  try {
    platform.mouse.init();
    platform.mouse.confine({3, 1, 50, 80});
    platform.set_screen_size();
    c.color(7, 1);
    c.cls();
    draw(c);

    std::deque<std::string> log;
    Pointer pointer;
    std::string last;
    for (long polls = 1;; ++polls) {
      platform.pause(6000);
      pointer = platform.mouse.poll();
      const std::optional<Key> key = platform.key_poll();
      platform.mouse.show();
      char line[64];
      std::snprintf(line, sizeof line, "Y=%d X=%d L=%d R=%d", pointer.row, pointer.column,
                    pointer.buttons.left ? -1 : 0, pointer.buttons.right ? -1 : 0);
      if (line != last) log.emplace_back(last = line);
      if (key) {
        // A character as its byte, a key without one as 0 and its code.
        const auto character = key->as_character();
        log.push_back(character ? "key " + std::to_string(*character)
                                : "key 0 " + std::to_string(static_cast<int>(*key->as_code())));
      }
      while (log.size() > kLogRows) log.pop_front();
      c.color(7, 1);
      for (std::size_t i = 0; i < log.size(); ++i) {
        c.locate(kLogTop + static_cast<int>(i), 1);
        std::string text = log[i];
        text.resize(40, ' ');
        c.print(text);
      }
      c.locate(2, 1);
      c.print("polls " + std::to_string(polls));
      if (key == Key::escape()) break;
      if (key == Key::character('e')) throw RuntimeError(ErrorCode::kIllegalFunctionCall);
    }
    platform.program_end();
    return 0;
  } catch (const RuntimeError& error) {
    try {
      standard_error_report(platform, error.code());
    } catch (const SignalEnd& signal) {
      backend->leave_full_screen();
      return signal.exit_code();
    }
    return 255;
  } catch (const SignalEnd& signal) {
    backend->leave_full_screen();
    return signal.exit_code();
  }
}
