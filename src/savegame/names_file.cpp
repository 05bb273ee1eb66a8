/*
 * Turns the text of a names file into the array of item names. The content is cut into lines, each
 * line is decoded from UTF-8 one character at a time and stored again as one CP437 byte per
 * character, and the result goes through display_name into the slot of its line number. The first
 * problem met throws LineError with the line number counted from 1, so a partly filled array is
 * never returned.
 */
#include "savegame/names_file.h"

#include <array>
#include <cstdio>
#include <optional>

#include "platform/display/cp437.h"
#include "savegame/catalogues.h"

namespace kistwart {
namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// The next character of `text` from `at`, moving `at` past it; nothing where the bytes are not
// UTF-8 (a stray or missing continuation byte, an overlong form, a surrogate).
std::optional<char32_t> next_character(std::string_view text, std::size_t& at) {
  const auto lead = static_cast<unsigned char>(text[at]);
  // The high bits of the lead byte tell how many continuation bytes follow: 0xE2 & 0xF0 is 0xE0,
  // so two. A continuation byte in the lead's place, such as 0x80, fits no pattern and gives -1.
  const int extra = lead < 0x80 ? 0 : (lead & 0xE0) == 0xC0 ? 1 : (lead & 0xF0) == 0xE0 ? 2 : (lead & 0xF8) == 0xF0 ? 3 : -1;
  if (extra < 0 || at + static_cast<std::size_t>(extra) >= text.size()) return std::nullopt;
  // The mask drops the length bits of the lead. For E2 82 AC it is 0x3F >> 2 = 0x0F, so the value
  // starts as 2, grows to 0x82 and ends as 0x20AC.
  char32_t code_point = extra == 0 ? lead : lead & (0x3F >> extra);
  for (int k = 1; k <= extra; ++k) {
    const auto next = static_cast<unsigned char>(text[at + static_cast<std::size_t>(k)]);
    if ((next & 0xC0) != 0x80) return std::nullopt;
    code_point = (code_point << 6) | (next & 0x3F);
  }
  constexpr std::array<char32_t, 4> kSmallest = {0, 0x80, 0x800, 0x10000};
  if (code_point < kSmallest[static_cast<std::size_t>(extra)] || code_point > 0x10FFFF ||
      (code_point >= 0xD800 && code_point <= 0xDFFF)) {
    return std::nullopt;
  }
  at += static_cast<std::size_t>(extra) + 1;
  return code_point;
}

std::string code_point_name(char32_t code_point) {
  std::array<char, 16> name{};
  std::snprintf(name.data(), name.size(), "U+%04X", static_cast<unsigned>(code_point));
  return name.data();
}

// One line's name in CP437, or LineError.
std::string name_of_line(std::string_view line, int number) {
  std::string name;
  for (std::size_t at = 0; at < line.size();) {
    const std::optional<char32_t> character = next_character(line, at);
    if (!character) throw LineError(number, "not UTF-8");
    const std::optional<std::uint8_t> byte = unicode_to_cp437(*character);
    if (!byte) throw LineError(number, code_point_name(*character) + " is not a character of code page 437");
    name += static_cast<char>(*byte);
  }
  if (name.empty()) throw LineError(number, "no name: every item needs one");
  // The name holds one byte per character by now, so its size counts characters and not UTF-8
  // bytes.
  if (name.size() > kNameWidth) {
    throw LineError(number, "too long: " + std::to_string(name.size()) + " characters, at most " +
                                     std::to_string(kNameWidth));
  }
  return name;
}

}  // namespace

ItemNames read_names_file(std::string_view content) {
  if (content.starts_with(kByteOrderMark)) content.remove_prefix(kByteOrderMark.size());
  ItemNames names;
  int number = 0;
  while (!content.empty()) {
    const std::size_t end = content.find('\n');
    std::string_view line = content.substr(0, end);
    // A last line without a line feed takes all that is left. A line feed at the very end leaves
    // nothing behind it and so starts no further line.
    content.remove_prefix(end == std::string_view::npos ? content.size() : end + 1);
    if (line.ends_with('\r')) line.remove_suffix(1);
    ++number;
    if (number > kItemCount) {
      if (line.find_first_not_of(" \t") == std::string_view::npos) continue;
      throw LineError(number, "more than " + std::to_string(kItemCount) + " names");
    }
    names[static_cast<std::size_t>(number - 1)] = display_name(name_of_line(line, number));
  }
  if (number < kItemCount) {
    throw LineError(number + 1, "missing: the file ends after " + std::to_string(number) + " names, and " +
                                         std::to_string(kItemCount) + " are needed");
  }
  return names;
}

}  // namespace kistwart
