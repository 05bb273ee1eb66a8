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

namespace {

// The length of the well-formed UTF-8 character at the front of `text` (not empty) and its code
// point; a length of 0 where the bytes there spell none.
struct Utf8Character {
  std::size_t length = 0;
  char32_t code_point = 0;
};

Utf8Character utf8_character_at(std::string_view text) {
  constexpr char32_t kLeast[] = {0, 0, 0x80, 0x800, 0x10000};  // below it, the form is overlong
  const auto lead = static_cast<unsigned char>(text[0]);
  if (lead < 0xC2 || lead > 0xF4) return {};
  const std::size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
  if (text.size() < length) return {};
  char32_t code_point = lead & (0x7Fu >> length);
  for (std::size_t i = 1; i < length; ++i) {
    const auto next = static_cast<unsigned char>(text[i]);
    if ((next & 0xC0) != 0x80) return {};
    code_point = code_point << 6 | (next & 0x3Fu);
  }
  if (code_point < kLeast[length] || (code_point >= 0xD800 && code_point <= 0xDFFF) || code_point > 0x10FFFF) {
    return {};
  }
  return {length, code_point};
}

}  // namespace

std::string without_controls(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  while (!text.empty()) {
    const auto byte = static_cast<unsigned char>(text[0]);
    // C0, DEL and C1, the last as bytes of their own (an 8-bit terminal's controls) or as the
    // UTF-8 characters U+0080-U+009F.
    bool control = byte < 0x20 || byte == 0x7F || (byte >= 0x80 && byte <= 0x9F);
    std::size_t length = 1;
    if (const Utf8Character character = utf8_character_at(text); character.length > 0) {
      length = character.length;
      control = character.code_point <= 0x9F;
    }
    if (control) {
      out += '?';
    } else {
      out.append(text.substr(0, length));
    }
    text.remove_prefix(length);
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
