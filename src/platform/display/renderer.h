#pragma once
// Brings the terminal from what it shows to a new frame of cells, sending only what changed in
// the fewest bytes the terminal's capabilities allow; or, for a screen drawn cell by cell, tells
// which rectangle of cells changed.

#include <array>
#include <cstdint>
#include <string>

#include "platform/display/text_console.h"

namespace kistwart {

enum class ColorMode { kAnsi16, kTrueColor };

// How the cursor gets to the next row's start: LF alone where the terminal's output processing
// adds the CR (termios OPOST and ONLCR), else CR LF; neither where a CR would not arrive as one.
enum class LineEnd { kNone, kCarriageReturnLineFeed, kLineFeed };

// What the terminal can do that saves bytes beyond cursor positions and colours.
struct TerminalCapabilities {
  bool background_erase = false;  // an erase fills in the current background (terminfo bce)
  bool repeat = false;            // REP sends the last glyph again (terminfo rep)
  LineEnd line_end = LineEnd::kCarriageReturnLineFeed;
  friend bool operator==(const TerminalCapabilities&, const TerminalCapabilities&) = default;
};

// 24-bit colour where the terminal says it has it (COLORTERM truecolor or 24bit), unless we run
// inside GNU screen (STY set).
ColorMode color_mode_from_env(const char* colorterm, const char* sty);

// The text pointer over `frame`: the cell at (row, column) in inverted colours, without blinking.
// A position off the screen draws nothing.
void draw_pointer(TextConsole::Cells& frame, int row, int column);

// The cell's colours as a VGA text-mode attribute: foreground in the low four bits, background in
// the next three. A console that shows such attributes has no blinking.
std::uint16_t vga_attribute(const Cell& cell);

// A rectangle of cells, rows and columns counted from 1; empty until it takes a cell in.
struct CellRectangle {
  int top = 1;
  int left = 1;
  int bottom = 0;
  int right = 0;

  bool empty() const { return bottom < top; }
  int rows() const { return empty() ? 0 : bottom - top + 1; }
  int columns() const { return empty() ? 0 : right - left + 1; }
  // Grows to hold the cell at (row, column).
  void take_in(int row, int column);
  friend bool operator==(const CellRectangle&, const CellRectangle&) = default;
};

class Renderer {
 public:
  explicit Renderer(ColorMode mode, TerminalCapabilities capabilities = {})
      : mode_(mode), capabilities_(capabilities) {}

  // A change of capabilities draws everything anew.
  void set_capabilities(const TerminalCapabilities& capabilities);
  // The terminal's size: cells beyond it are not sent.
  void set_size(int rows, int columns);
  // Nothing on the terminal is known any more: the next render sends every cell.
  void invalidate();
  // Appends to `out` the bytes that make the terminal show `frame`.
  void render(const TextConsole::Cells& frame, std::string& out);
  // For a screen drawn cell by cell: the screen takes `frame` as it is known to show it, and the
  // answer is the smallest rectangle that holds every cell it must be sent (empty for none).
  CellRectangle update(const TextConsole::Cells& frame);

 private:
  struct Attributes {
    int fg = -1;  // 0-15; -1: any (wanted for a blank) or the terminal's default
    int bg = -1;  // 0-7
    bool blink = false;
  };
  // The attributes a cell needs to look as it should: a blank shows no foreground.
  static Attributes look_of(const Cell& cell);
  bool shows(const Attributes& look) const;
  // Drawing (renderer.cpp).
  void clear_in_background(const TextConsole::Cells& frame, int rows, int columns, std::string& out);
  int draw_cells(const TextConsole::Cells& frame, int row, int column, int columns, std::string& out);
  bool unchanged(const TextConsole::Cells& frame, std::size_t i) const;
  bool all_unchanged(const TextConsole::Cells& frame) const;
  // Cursor moves (renderer_moves.cpp): the cheapest that is sure to land.
  void move_to(const TextConsole::Cells& frame, int row, int column, std::string& out);
  std::string along_row(const TextConsole::Cells& frame, int row, int from, int to) const;
  bool reprintable(const TextConsole::Cells& frame, int row, int from, int to) const;
  // Colours (renderer_colours.cpp).
  void set_attributes(const Attributes& wanted, std::string& out);

  ColorMode mode_;
  TerminalCapabilities capabilities_;
  int rows_ = TextConsole::kRows;
  int columns_ = TextConsole::kColumns;
  TextConsole::Cells front_{};          // what the terminal shows, where known_
  std::array<bool, TextConsole::kRows * TextConsole::kColumns> known_{};
  bool all_known_ = false;   // every cell of the frame is shown as front_ holds it
  bool none_known_ = true;   // the next render draws the whole screen
  bool attributes_known_ = false;
  Attributes current_;
  int cursor_row_ = 0;     // 0: not known
  int cursor_column_ = 0;  // 0: not known, as after a glyph of uncertain width
};

}  // namespace kistwart
