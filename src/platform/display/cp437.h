#pragma once
// Code page 437: the screen's character set, shown through Unicode glyphs.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace kistwart {

// The glyph a cell with this byte shows; 0x00 shows as a blank, control bytes as their symbols.
char32_t cp437_to_unicode(std::uint8_t byte);

// The same glyph as UTF-8, ready to send.
std::string_view cp437_glyph(std::uint8_t byte);

// The letter that draws a single-line box glyph (─ │ ┌ ┐ └ ┘ ├ ┤ ┬ ┴ ┼) in the DEC line-drawing
// set, for the glyphs that set has.
std::optional<char> line_drawing_letter(std::uint8_t byte);

// The byte a typed character stands for: printable ASCII and the 128 upper glyphs only,
// so that no typed character can read as a control code.
std::optional<std::uint8_t> unicode_to_cp437(char32_t code_point);

// A CP437 text as UTF-8, one glyph per byte.
std::string cp437_to_utf8(std::string_view text);

// A UTF-8 text (ASCII and the characters code page 437 has) as CP437; others become '?'.
std::string utf8_to_cp437(std::string_view text);

void append_utf8(std::string& out, char32_t code_point);

}  // namespace kistwart
