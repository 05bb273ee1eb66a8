// The renderer's cursor moves: of the moves sure to land on a cell, the one of the fewest bytes.

#include <cstdlib>
#include <string_view>

#include "platform/display/cp437.h"
#include "platform/display/renderer.h"

namespace kistwart {
namespace {

// CSI, the count where it is not 1, the final byte: CSI 1 C and CSI C are one move.
std::string relative(int count, char final_byte) {
  std::string move = "\x1b[";
  if (count != 1) move += std::to_string(count);
  return move + final_byte;
}

std::string position(int row, int column) {
  std::string move = "\x1b[";
  if (row != 1 || column != 1) move += std::to_string(row);
  if (column != 1) move += ';' + std::to_string(column);
  return move + 'H';
}

std::string_view line_end(LineEnd form) { return form == LineEnd::kLineFeed ? "\n" : "\r\n"; }

void keep_shorter(std::string& best, std::string candidate) {
  if (candidate.size() < best.size()) best = std::move(candidate);
}

}  // namespace

void Renderer::move_to(const TextConsole::Cells& frame, int row, int column, std::string& out) {
  if (cursor_row_ == row && cursor_column_ == column) return;
  std::string best = position(row, column);
  if (cursor_row_ == row) {
    keep_shorter(best, along_row(frame, row, cursor_column_, column));
  } else if (cursor_row_ > 0) {
    const int down = row - cursor_row_;
    // The terminal does not scroll here: the row below is on the screen.
    if (down > 0 && capabilities_.line_end != LineEnd::kNone &&
        static_cast<std::size_t>(down) * line_end(capabilities_.line_end).size() < best.size()) {
      std::string ends;
      for (int k = 0; k < down; ++k) ends += line_end(capabilities_.line_end);
      keep_shorter(best, ends + along_row(frame, row, 1, column));
    }
    keep_shorter(best, relative(std::abs(down), down > 0 ? 'B' : 'A') + along_row(frame, row, cursor_column_, column));
  }
  out += best;
  cursor_row_ = row;
  cursor_column_ = column;
}

// Along the cursor's row from column `from` (0: not known) to `to`.
std::string Renderer::along_row(const TextConsole::Cells& frame, int row, int from, int to) const {
  if (from == to) return "";
  std::string best = to == 1 && capabilities_.line_end != LineEnd::kNone ? "\r" : relative(to, 'G');
  if (from == 0) return best;
  const int gap = to - from;
  keep_shorter(best, relative(std::abs(gap), gap > 0 ? 'C' : 'D'));
  if (gap > 0 && static_cast<std::size_t>(gap) < best.size() && reprintable(frame, row, from, to)) {
    std::string cells;
    for (int column = from; column < to; ++column) {
      cells += cp437_glyph(frame[static_cast<std::size_t>((row - 1) * TextConsole::kColumns + column - 1)].ch);
    }
    best = cells;
  }
  return best;
}

// Whether the cells from `from` up to `to` can be sent again for a byte each: plain ASCII that
// looks right in the current colours. They are unchanged: a pass draws in order.
bool Renderer::reprintable(const TextConsole::Cells& frame, int row, int from, int to) const {
  for (int column = from; column < to; ++column) {
    const Cell& cell = frame[static_cast<std::size_t>((row - 1) * TextConsole::kColumns + column - 1)];
    if (cp437_glyph(cell.ch).size() != 1 || !shows(look_of(cell))) return false;
  }
  return true;
}

}  // namespace kistwart
