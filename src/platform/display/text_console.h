#pragma once
// The text console: the 80x50 screen of CP437 cells with its cursor, colours and print rules.
// This is the one model of the screen; the terminal backend only shows it.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace kistwart {

struct Cell {
  std::uint8_t ch = ' ';
  std::uint8_t fg = 7;  // 0-31; 16 and up blink
  std::uint8_t bg = 0;  // 0-7
  friend bool operator==(const Cell&, const Cell&) = default;
};

// How a print ends: right after the item, with a move to the next print zone, or with a line end.
enum class Ending { kNone, kZone, kLine };

class TextConsole {
 public:
  static constexpr int kRows = 50;
  static constexpr int kColumns = 80;
  using Cells = std::array<Cell, kRows * kColumns>;

  // The 80x50 cell screen takes over from line mode: every cell blank, cursor at row 1, column 1.
  void set_screen_size();
  // Line mode again, once the terminal has its own screen back.
  void set_line_mode();
  bool full_screen() const { return full_screen_; }

  // Foreground 0-31 (16 and up blink), background 0-15 (kept mod 8); else "Illegal function call".
  void color(int foreground, int background);
  // Every cell blank in the current colours, cursor home.
  void cls();
  // Row 1-50, column 1-80; else "Illegal function call".
  void locate(int row, int column);
  void print(std::string_view text, Ending ending = Ending::kNone);
  // The number print form: a blank or "-", the digits, one blank.
  void print_number(std::int16_t value, Ending ending = Ending::kNone);
  void print_number(float value, Ending ending = Ending::kNone);

  int row() const { return row_; }
  // 81 while the cursor waits past the end of its row.
  int column() const { return column_; }
  int foreground() const { return fg_; }
  int background() const { return bg_; }
  const Cell& cell(int row, int column) const { return cells_[index(row, column)]; }
  const Cells& cells() const { return cells_; }
  // Puts back cells kept from cells(), as after an overlay; the cursor and colours stay.
  void restore(const Cells& cells) { cells_ = cells; }
  // The glyphs of columns first..last of a row as UTF-8, for tests and diagnostics.
  std::string row_text(int row, int first = 1, int last = kColumns) const;

  // What line mode printed since the last call, as UTF-8 with "\n" line ends.
  std::string take_line_output();
  // Bells rung since the last call.
  int take_bells();

 private:
  static constexpr std::size_t index(int row, int column) {
    return static_cast<std::size_t>((row - 1) * kColumns + (column - 1));
  }
  void print_item(std::string_view text, Ending ending);
  void put(std::uint8_t byte);
  void put_glyph(std::uint8_t byte);
  void line_end();
  void scroll();
  void blank_all();

  Cells cells_{};
  bool full_screen_ = false;
  int row_ = 1;
  int column_ = 1;
  std::uint8_t fg_ = 7;
  std::uint8_t bg_ = 0;
  std::string line_output_;
  int bells_ = 0;
};

// The number print form as text, e.g. " 5 ", "-12 ".
std::string number_print_form(std::int16_t value);
std::string number_print_form(float value);

}  // namespace kistwart
