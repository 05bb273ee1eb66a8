#include "platform/platform.h"

#include <array>
#include <cstdio>
#include <utility>

namespace kistwart {
namespace {

constexpr std::int64_t kReportPauseCounts = 30'000;  // half a second, so a held key is not taken
constexpr std::int64_t kKeyWaitCounts = 600;

std::string report_line(ErrorCode code) {
  // The address is the failure's own number, so a report can be told apart at a glance.
  std::array<char, 16> address{};
  std::snprintf(address.data(), address.size(), "0001:%04X", static_cast<unsigned>(code));
  std::string line(message(code));
  line += " in module KISTWART at address ";
  line += address.data();
  return line;
}

}  // namespace

std::string without_controls(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = '?';
  }
  return out;
}

void Platform::pause(std::int64_t counts, Wake wake) {
  backend_.wait(std::chrono::microseconds(counts * 1'000'000 / kCountsPerSecond), wake);
}

void Platform::set_screen_size(WindowNotice notice) {
  backend_.set_window_notice(std::move(notice));
  backend_.enter_full_screen();
  devices_.console.set_screen_size();
}

void Platform::program_end() {
  // The cell screen is blanked as it goes, so its last picture need not be sent.
  backend_.leave_full_screen();
  devices_.console.set_line_mode();
  backend_.flush();
}

void standard_error_report(Platform& platform, const RuntimeError& error) {
  TextConsole& console = platform.console();
  const std::string line = report_line(error.code());
  console.print("", Ending::kLine);
  console.print(line, Ending::kLine);
  if (!platform.backend().redirected()) {
    console.print("", Ending::kLine);
    console.print("Hit any key to return to system");
    platform.pause(kReportPauseCounts);
    platform.keys().clear();
    platform.mouse.forget_presses();
    while (!platform.key_poll()) platform.pause(kKeyWaitCounts);
    platform.keys().clear();
    console.print("", Ending::kLine);
  }
  const bool had_screen = console.full_screen();
  platform.program_end();
  if (had_screen) {
    // The cell screen is gone with the display mode; the message stays in the user's terminal.
    console.print(line, Ending::kLine);
    platform.backend().flush();
  }
  if (!error.detail().empty()) platform.backend().error_line("kistwart: " + without_controls(error.detail()));
}

}  // namespace kistwart
