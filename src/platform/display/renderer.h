#pragma once
// Brings the terminal from what it shows to a new frame of cells, sending only what changed in
// the fewest bytes the terminal's capabilities allow; or, for a screen drawn cell by cell, tells
// which rectangle of cells changed.

#include <array>
#include <cstdint>
#include <string>

#include "platform/display/capabilities.h"
#include "platform/display/renderer_parts.h"
#include "platform/display/text_console.h"

namespace kistwart {

// Whether GNU screen's session variable (STY) names a session: the program runs inside it.
bool names_gnu_screen(const char* sty);

// 24-bit colour where the terminal says it has it (COLORTERM truecolor or 24bit), unless we run
// inside GNU screen.
ColorMode color_mode_from_env(const char* colorterm, bool in_gnu_screen);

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
  explicit Renderer(ColorMode mode, TerminalCapabilities capabilities = {});

  // A change of capabilities draws everything anew.
  void set_capabilities(const TerminalCapabilities& capabilities);
  // The terminal's size: cells beyond it are not sent.
  void set_size(int rows, int columns);
  // Nothing on the terminal is known any more: the next render sends every cell.
  void invalidate();
  // Appends to `out` the bytes that make the terminal show `frame`. Each row goes out in the
  // fewest bytes a search over its forms finds; the terminal is left in its ASCII set.
  void render(const TextConsole::Cells& frame, std::string& out);
  // For a screen drawn cell by cell: the screen takes `frame` as it is known to show it, and the
  // answer is the smallest rectangle that holds every cell it must be sent (empty for none).
  CellRectangle update(const TextConsole::Cells& frame);

 private:
  bool unchanged(const TextConsole::Cells& frame, std::size_t i) const;
  bool all_unchanged(const TextConsole::Cells& frame) const;
  void clear_in_background(const TextConsole::Cells& frame, int rows, int columns, std::string& out);

  rendering::Terminal terminal_;
  TextConsole::Cells front_{};          // what the terminal shows, where known_
  std::array<bool, TextConsole::kRows * TextConsole::kColumns> known_{};
  bool all_known_ = false;   // every cell of the frame is shown as front_ holds it
  bool none_known_ = true;   // the next render draws the whole screen
  rendering::Pen pen_;
  rendering::Cursor cursor_;
  rendering::RowSearch search_;
};

}  // namespace kistwart
