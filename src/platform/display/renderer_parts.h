#pragma once
// The renderer's parts, for its own files: how a cell looks, the terminal's pen and cursor, the
// moves and colour changes (each counted and sent by the same code), and the search that draws a
// row in the fewest bytes.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/display/capabilities.h"
#include "platform/display/terminal_bytes.h"
#include "platform/display/text_console.h"

namespace kistwart::rendering {

using Cells = TextConsole::Cells;

inline std::size_t index_of(int row, int column) {
  return static_cast<std::size_t>((row - 1) * TextConsole::kColumns + column - 1);
}
// 0x00 shows as a blank too.
inline bool is_blank(const Cell& cell) { return cell.ch == ' ' || cell.ch == 0x00; }
inline bool blinks(const Cell& cell) { return cell.fg >= 16; }
// Whether two cells look the same on a terminal: a blank's foreground shows nowhere.
inline bool same_look(const Cell& a, const Cell& b) {
  return a == b || (is_blank(a) && is_blank(b) && a.bg % 8 == b.bg % 8 && blinks(a) == blinks(b));
}

// Small: the row search keeps many pens.
struct Attributes {
  std::int8_t fg = -1;  // 0-15; -1: any (wanted for a blank) or the terminal's default
  std::int8_t bg = -1;  // 0-7
  bool blink = false;
  friend bool operator==(const Attributes&, const Attributes&) = default;
};

// The attributes a cell needs to look as it should: a blank shows no foreground.
inline Attributes look_of(const Cell& cell) {
  return Attributes{static_cast<std::int8_t>(is_blank(cell) ? -1 : cell.fg % 16), static_cast<std::int8_t>(cell.bg % 8),
                    blinks(cell)};
}

// What the terminal applies to the next glyph.
struct Pen {
  Attributes attributes;
  bool known = false;         // the attributes are the terminal's
  bool line_drawing = false;  // the DEC line-drawing set stands in for ASCII
  friend bool operator==(const Pen&, const Pen&) = default;
};

inline bool shows(const Pen& pen, const Attributes& look) {
  const Attributes& now = pen.attributes;
  return pen.known && look.bg == now.bg && look.blink == now.blink && (look.fg < 0 || look.fg == now.fg);
}

// Where the terminal's cursor stands, row and column from 1; 0 where not known (a column after a
// glyph whose width the terminal decides).
struct Cursor {
  int row = 0;
  int column = 0;
};

// The terminal the renderer draws on.
struct Terminal {
  ColorMode mode = ColorMode::kAnsi16;
  TerminalCapabilities capabilities;
  int rows = TextConsole::kRows;
  int columns = TextConsole::kColumns;
  // An erase to the row's end colours no cell beyond the frame.
  bool erases_within_frame() const { return capabilities.background_erase && columns <= TextConsole::kColumns; }
};

inline constexpr std::string_view kLineDrawingOn = "\x1b(0";
inline constexpr std::string_view kLineDrawingOff = "\x1b(B";

// The one byte that draws the cell's glyph, a column wide, in the pen's character set: an ASCII
// glyph in ASCII; in the line-drawing set the ASCII that set leaves alone and the single-line box
// glyphs. None for others.
std::optional<char> single_byte(std::uint8_t ch, bool line_drawing);
// The character set a glyph must go in (true: the line-drawing set), where only one does best.
std::optional<bool> set_for(std::uint8_t ch, const TerminalCapabilities& capabilities);

// Colours (renderer_colours.cpp): the pen made to show `wanted`, sending only what differs.
void set_attributes(ColorMode mode, Pen& pen, const Attributes& wanted, TerminalBytes& out);
// The character set: the line-drawing set or ASCII.
void set_line_drawing(Pen& pen, bool on, TerminalBytes& out);

// Moves (renderer_moves.cpp), the cheapest that is sure to land: along the row from column
// `from` (0: not known) to `to`; and from `from` on another row (or nowhere known) to (row, column).
void move_along_row(const Terminal& terminal, int from, int to, TerminalBytes& out);
void move_to(const Terminal& terminal, Cursor from, int row, int column, TerminalBytes& out);
// How the cursor gets down to the start of a row below through line ends, if it can.
std::string_view line_end(LineEnd form);
// A full position takes at most 8 bytes (CSI 50;80H): more line ends than that never pay.
inline constexpr int kMostLineEnds = 8;

// The search for the fewest bytes that bring a row to the frame (renderer_rows.cpp): among
// literal text, REP (also over cells that show the same already), ECH and EL where erases take
// the background, the box glyphs by the line-drawing set or as text, and the moves between them.
// A pass draws whole rows one after the other, so the row's best is the pass's best.
class RowSearch {
 public:
  using Changed = std::array<bool, TextConsole::kColumns + 2>;  // by column from 1

  // Draws the cells of `row` that `changed` marks, from the cursor and pen as they stand, and
  // leaves both as the terminal has them. `drawn` marks the cells that were sent or erased. Of
  // equal ways, the one that leaves the character set `next_set` (what the next drawing wants
  // first, if it cares) is taken: a switch costs as much as any byte.
  void draw(const Terminal& terminal, const Cells& frame, int row, const Changed& changed, std::optional<bool> next_set,
            Cursor& cursor, Pen& pen, Changed& drawn, std::string& out);

  // kEnterByLineEnds only starts a row: line ends from the row above to the row's start.
  enum class Kind : std::uint8_t { kSkip, kText, kRepeat, kEraseCharacters, kEraseLine, kEnterByLineEnds };
  struct Step {
    Kind kind = Kind::kSkip;
    bool line_drawing = false;  // the character set the glyph goes in
    std::int16_t last = 0;      // the last column it brings to the frame
    Attributes wanted;
  };

 private:
  static constexpr int kOffRow = -1;  // the cursor is on another row, as `start_` has it
  struct Entry {
    Pen pen;
    std::int16_t cursor = 0;   // column on the row; 0: not known; kOffRow
    std::int16_t column = 1;   // the first column not yet brought to the frame
    std::int16_t special = 0;  // runs and erases, to choose between equal costs
    int cost = 0;              // bytes
    int back = -1;             // the entry it came from
    Step step;
  };
  struct Row;

  // The move to `column`, the character set and the colours a step needs first, as they change
  // `cursor` and `pen`.
  void prepare(const Terminal& terminal, int row, int& cursor, Pen& pen, int column, bool line_drawing,
               const Attributes& wanted, TerminalBytes& out) const;
  // Sends step `step` from column `column`; the cursor and pen are left as the terminal has them.
  void send(const Terminal& terminal, const Row& row, int column, const Step& step, int& cursor, Pen& pen,
            TerminalBytes& out) const;
  void expand(const Terminal& terminal, const Row& row, int index);
  void add(Entry entry);

  Cursor start_;
  std::vector<Entry> entries_;
  std::vector<std::vector<int>> at_column_;  // the entries of each column, cheapest kept
  std::vector<int> steps_;                   // the chosen path, last first
};

}  // namespace kistwart::rendering
