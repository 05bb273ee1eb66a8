#include "platform/display/renderer.h"

#include <algorithm>
#include <cstring>
#include <string_view>

#include "platform/display/cp437.h"

namespace kistwart {
namespace {

// Below this many identical glyphs in a row, REP (the glyph, then CSI n b) saves nothing.
constexpr int kShortestRepeat = 6;

std::size_t index_of(int row, int column) {
  return static_cast<std::size_t>((row - 1) * TextConsole::kColumns + column - 1);
}

// 0x00 shows as a blank too.
bool is_blank(const Cell& cell) { return cell.ch == ' ' || cell.ch == 0x00; }

bool blinks(const Cell& cell) { return cell.fg >= 16; }

// Whether two cells look the same on a terminal: a blank's foreground shows nowhere.
bool same_look(const Cell& a, const Cell& b) {
  if (a == b) return true;
  return is_blank(a) && is_blank(b) && a.bg % 8 == b.bg % 8 && blinks(a) == blinks(b);
}

}  // namespace

void draw_pointer(TextConsole::Cells& frame, int row, int column) {
  if (row < 1 || row > TextConsole::kRows || column < 1 || column > TextConsole::kColumns) return;
  Cell& cell = frame[index_of(row, column)];
  cell.fg = static_cast<std::uint8_t>(7 - cell.fg % 8);
  cell.bg = static_cast<std::uint8_t>(7 - cell.bg % 8);
}

std::uint16_t vga_attribute(const Cell& cell) {
  return static_cast<std::uint16_t>((cell.fg & 0x0F) | ((cell.bg & 0x07) << 4));
}

void CellRectangle::take_in(int row, int column) {
  if (empty()) {
    top = bottom = row;
    left = right = column;
    return;
  }
  top = std::min(top, row);
  bottom = std::max(bottom, row);
  left = std::min(left, column);
  right = std::max(right, column);
}

void Renderer::set_capabilities(const TerminalCapabilities& capabilities) {
  if (capabilities == capabilities_) return;
  capabilities_ = capabilities;
  invalidate();
}

void Renderer::set_size(int rows, int columns) {
  rows_ = rows;
  columns_ = columns;
  invalidate();
}

void Renderer::invalidate() {
  known_.fill(false);
  all_known_ = false;
  none_known_ = true;
  attributes_known_ = false;
  cursor_row_ = cursor_column_ = 0;
}

Renderer::Attributes Renderer::look_of(const Cell& cell) {
  return Attributes{is_blank(cell) ? -1 : cell.fg % 16, cell.bg % 8, blinks(cell)};
}

bool Renderer::shows(const Attributes& look) const {
  return attributes_known_ && look.bg == current_.bg && look.blink == current_.blink &&
         (look.fg < 0 || look.fg == current_.fg);
}

bool Renderer::unchanged(const TextConsole::Cells& frame, std::size_t i) const {
  return known_[i] && same_look(front_[i], frame[i]);
}

bool Renderer::all_unchanged(const TextConsole::Cells& frame) const {
  // The common case, a flush with nothing new, costs one comparison.
  return all_known_ && std::memcmp(frame.data(), front_.data(), sizeof frame) == 0;
}

void Renderer::render(const TextConsole::Cells& frame, std::string& out) {
  if (all_unchanged(frame)) return;
  const int rows = std::min(rows_, TextConsole::kRows);
  const int columns = std::min(columns_, TextConsole::kColumns);
  // A clear in the background would colour a larger terminal's cells beyond the frame too.
  if (none_known_ && capabilities_.background_erase && rows_ <= TextConsole::kRows &&
      columns_ <= TextConsole::kColumns) {
    clear_in_background(frame, rows, columns, out);
  }
  none_known_ = false;
  for (int row = 1; row <= rows; ++row) {
    for (int column = 1; column <= columns;) {
      const std::size_t i = index_of(row, column);
      if (unchanged(frame, i)) {
        front_[i] = frame[i];  // the same look; so the next unchanged frame is one comparison
        ++column;
        continue;
      }
      column += draw_cells(frame, row, column, columns, out);
    }
  }
  all_known_ = rows == TextConsole::kRows && columns == TextConsole::kColumns;
}

// Blanks the screen in the background most blank cells show: those need not be sent at all.
void Renderer::clear_in_background(const TextConsole::Cells& frame, int rows, int columns, std::string& out) {
  std::array<int, 8> blanks{};
  for (int row = 1; row <= rows; ++row) {
    for (int column = 1; column <= columns; ++column) {
      const Cell& cell = frame[index_of(row, column)];
      // An erase leaves no blink.
      if (is_blank(cell) && !blinks(cell)) ++blanks[cell.bg % 8];
    }
  }
  const int background = static_cast<int>(std::max_element(blanks.begin(), blanks.end()) - blanks.begin());
  // The foreground of the first cell drawn after the clear, where it shows on that background.
  auto first_foreground = [&] {
    for (int row = 1; row <= rows; ++row) {
      for (int column = 1; column <= columns; ++column) {
        const Cell& cell = frame[index_of(row, column)];
        const bool plain = cell.bg % 8 == background && !blinks(cell);
        if (!plain || !is_blank(cell)) return plain ? cell.fg % 16 : -1;
      }
    }
    return -1;
  };
  set_attributes(Attributes{first_foreground(), background, false}, out);
  out += "\x1b[2J";
  const Cell blank{' ', 7, static_cast<std::uint8_t>(background)};
  for (int row = 1; row <= rows; ++row) {
    for (int column = 1; column <= columns; ++column) {
      front_[index_of(row, column)] = blank;
      known_[index_of(row, column)] = true;
    }
  }
}

// Draws the changed cell at (row, column), and with REP the same glyph in the changed cells
// after it; returns how many cells it drew.
int Renderer::draw_cells(const TextConsole::Cells& frame, int row, int column, int columns, std::string& out) {
  const std::size_t i = index_of(row, column);
  const Cell& cell = frame[i];
  move_to(frame, row, column, out);
  Attributes look = look_of(cell);
  // A blank that needs new colours anyway takes the foreground of the glyph after it in the
  // same colours: one sequence then does for both.
  if (look.fg < 0 && !shows(look)) {
    for (int next = column + 1; next <= columns; ++next) {
      const Cell& ahead = frame[index_of(row, next)];
      if (is_blank(ahead)) continue;
      if (ahead.bg % 8 == look.bg && blinks(ahead) == look.blink) look.fg = ahead.fg % 16;
      break;
    }
  }
  set_attributes(look, out);
  const std::string_view glyph = cp437_glyph(cell.ch);
  out += glyph;
  int drawn = 1;
  // Only a glyph of one column: the terminal's idea of another's width is not to be trusted.
  if (capabilities_.repeat && glyph.size() == 1) {
    int run = 1;
    while (column + run <= columns && !unchanged(frame, i + static_cast<std::size_t>(run)) &&
           same_look(frame[i + static_cast<std::size_t>(run)], cell)) {
      ++run;
    }
    if (run >= kShortestRepeat) {
      out += "\x1b[" + std::to_string(run - 1) + 'b';
      drawn = run;
    }
  }
  for (int k = 0; k < drawn; ++k) {
    front_[i + static_cast<std::size_t>(k)] = frame[i + static_cast<std::size_t>(k)];
    known_[i + static_cast<std::size_t>(k)] = true;
  }
  // The row stays: the terminal does not wrap. The column is known after a glyph of one column
  // that did not fill the last one.
  const int last = column + drawn - 1;
  cursor_row_ = row;
  cursor_column_ = glyph.size() == 1 && last < columns_ ? last + 1 : 0;
  return drawn;
}

CellRectangle Renderer::update(const TextConsole::Cells& frame) {
  CellRectangle changed;
  if (all_unchanged(frame)) return changed;
  const int rows = std::min(rows_, TextConsole::kRows);
  const int columns = std::min(columns_, TextConsole::kColumns);
  for (int row = 1; row <= rows; ++row) {
    for (int column = 1; column <= columns; ++column) {
      const std::size_t i = index_of(row, column);
      // A cell screen writes attributes whole: any difference is sent.
      if (known_[i] && front_[i] == frame[i]) continue;
      changed.take_in(row, column);
      front_[i] = frame[i];
      known_[i] = true;
    }
  }
  all_known_ = rows == TextConsole::kRows && columns == TextConsole::kColumns;
  return changed;
}

}  // namespace kistwart
