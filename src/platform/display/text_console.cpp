/*
 * Turns printed text into cells on the 80x50 grid, or into UTF-8 text in line mode, with one
 * cursor and one pair of colours for both. A print goes through print_item, which settles wrapping
 * and the ending and passes bytes to put; that acts on control codes and hands the rest to
 * put_glyph, which writes at the cursor and steps it. After a full row the column rests at 81, and
 * the wrap waits for the next glyph, so 80 characters and a line end move down one row, not two.
 * Line ends from row 49 or 50 scroll rows 1 to 49 and leave row 50 alone.
 */
#include "platform/display/text_console.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <utility>

#include "platform/display/cp437.h"
#include "platform/error.h"

namespace kistwart {
namespace {

constexpr int kZoneWidth = 14;
constexpr int kTabWidth = 8;
// A line end from the last two rows scrolls; row 50 itself never scrolls.
constexpr int kScrollBottom = TextConsole::kRows - 1;

void require(bool condition) {
  if (!condition) throw RuntimeError(ErrorCode::kIllegalFunctionCall);
}

std::string with_sign(bool negative, std::string_view digits) {
  std::string out;
  out.reserve(digits.size() + 2);
  out += negative ? '-' : ' ';
  out += digits;
  out += ' ';
  return out;
}

}  // namespace

std::string number_print_form(std::int16_t value) {
  // Widened to int first: 32768, the magnitude of -32768, does not fit in 16 bits.
  int magnitude = std::abs(static_cast<int>(value));
  return with_sign(value < 0, std::to_string(magnitude));
}

std::string number_print_form(float value) {
  float magnitude = std::fabs(value);
  // Whole numbers under ten million print as plain digits; the rest take up to seven significant
  // digits, so 1e7 comes out as 1E+07.
  if (magnitude < 1e7f && std::truncf(magnitude) == magnitude) {
    return with_sign(value < 0, std::to_string(static_cast<long>(magnitude)));
  }
  std::array<char, 32> buffer{};
  auto [end, ec] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), magnitude,
                                 std::chars_format::general, 7);
  std::string digits(buffer.data(), ec == std::errc{} ? end : buffer.data());
  for (char& c : digits) {
    if (c == 'e') c = 'E';
  }
  // Fractions print without their leading zero: .5, not 0.5.
  if (digits.starts_with("0.")) digits.erase(0, 1);
  return with_sign(value < 0, digits);
}

void TextConsole::set_screen_size() {
  full_screen_ = true;
  blank_all();
  row_ = 1;
  column_ = 1;
}

void TextConsole::set_line_mode() {
  full_screen_ = false;
  column_ = 1;
}

void TextConsole::color(int foreground, int background) {
  // Both values are checked before either is stored, so a refused call leaves the colours as they
  // were.
  require(foreground >= 0 && foreground <= 31 && background >= 0 && background <= 15);
  fg_ = static_cast<std::uint8_t>(foreground);
  bg_ = static_cast<std::uint8_t>(background % 8);
}

void TextConsole::cls() {
  if (full_screen_) blank_all();
  row_ = 1;
  column_ = 1;
}

void TextConsole::locate(int row, int column) {
  require(row >= 1 && row <= kRows && column >= 1 && column <= kColumns);
  row_ = row;
  column_ = column;
}

void TextConsole::print(std::string_view text, Ending ending) { print_item(text, ending); }

void TextConsole::print_number(std::int16_t value, Ending ending) {
  print_item(number_print_form(value), ending);
}

void TextConsole::print_number(float value, Ending ending) {
  print_item(number_print_form(value), ending);
}

std::string TextConsole::row_text(int row, int first, int last) const {
  std::string out;
  for (int column = first; column <= last; ++column) out += cp437_glyph(cell(row, column).ch);
  return out;
}

std::string TextConsole::take_line_output() { return std::exchange(line_output_, {}); }

int TextConsole::take_bells() { return std::exchange(bells_, 0); }

void TextConsole::print_item(std::string_view text, Ending ending) {
  int position = column_ - 1;
  // Capped at 81, enough to show that an item is too long for a row, so that the size fits an int.
  auto length = static_cast<int>(std::min<std::size_t>(text.size(), kColumns + 1));
  // An item that does not fit on the rest of the row starts on the next one.
  if (length > kColumns - position && position > 0) line_end();
  for (char c : text) put(static_cast<std::uint8_t>(c));
  switch (ending) {
    case Ending::kNone:
      break;
    case Ending::kLine:
      line_end();
      break;
    case Ending::kZone: {
      position = column_ - 1;
      int blanks = kZoneWidth - position % kZoneWidth;
      // The next zone must have its full 14 columns. From position 3, 11 blanks lead to column 15;
      // from position 56 the next zone would run from 70 to 84, so a line end comes instead.
      if (position + blanks + kZoneWidth > kColumns) {
        line_end();
      } else {
        for (int i = 0; i < blanks; ++i) put_glyph(' ');
      }
      break;
    }
  }
}

void TextConsole::put(std::uint8_t byte) {
  switch (byte) {
    case 7:
      ++bells_;
      break;
    case 9:
      // At least one blank goes out, so a tab already on a stop moves to the next: from column 9
      // to 17.
      do {
        put_glyph(' ');
      } while ((column_ - 1) % kTabWidth != 0 && column_ <= kColumns);
      break;
    case 10:
    case 13:
      line_end();
      break;
    case 11:
      row_ = 1;
      column_ = 1;
      break;
    case 12:
      cls();
      break;
    case 28:
      column_ = std::min(column_ + 1, kColumns);
      break;
    case 29:
      column_ = std::max(column_ - 1, 1);
      break;
    case 30:
      if (full_screen_) row_ = std::max(row_ - 1, 1);
      break;
    case 31:
      if (full_screen_) row_ = std::min(row_ + 1, kRows);
      break;
    default:
      put_glyph(byte);
  }
}

void TextConsole::put_glyph(std::uint8_t byte) {
  if (column_ > kColumns) line_end();
  if (full_screen_) {
    cells_[index(row_, column_)] = Cell{byte, fg_, bg_};
  } else {
    line_output_ += cp437_glyph(byte);
  }
  ++column_;
}

void TextConsole::line_end() {
  column_ = 1;
  if (!full_screen_) {
    line_output_ += '\n';
    return;
  }
  if (row_ >= kScrollBottom) {
    scroll();
    row_ = kScrollBottom;
  } else {
    ++row_;
  }
}

void TextConsole::scroll() {
  auto first = cells_.begin();
  // Rows 2-49 move onto 1-48. The ranges overlap, which a forward copy allows because the target
  // starts before the source.
  std::copy(first + kColumns, first + kScrollBottom * kColumns, first);
  std::fill(first + (kScrollBottom - 1) * kColumns, first + kScrollBottom * kColumns, Cell{' ', fg_, bg_});
}

void TextConsole::blank_all() { cells_.fill(Cell{' ', fg_, bg_}); }

}  // namespace kistwart
