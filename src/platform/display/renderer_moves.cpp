// The renderer's cursor moves: of the moves sure to land on a cell, the one of the fewest bytes.
// Sending cells again on the way is the row search's to weigh, not a move's.

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <iterator>
#include <string_view>

#include "platform/display/renderer_parts.h"

namespace kistwart::rendering {
namespace {

// CSI, the count where it is not 1, the final byte: CSI 1 C and CSI C are one move.
void relative(TerminalBytes& out, int count, char final_byte) {
  out << "\x1b[";
  if (count != 1) out << count;
  out << final_byte;
}

void position(TerminalBytes& out, int row, int column) {
  out << "\x1b[";
  if (row != 1 || column != 1) out << row;
  if (column != 1) out << ';' << column;
  out << 'H';
}

std::size_t cost_of(auto&& send) {
  TerminalBytes counted;
  send(counted);
  return counted.size();
}

// Sends the cheapest of the candidates, the first of equals.
template <typename... Sends>
void cheapest(TerminalBytes& out, Sends&&... sends) {
  const std::size_t costs[] = {cost_of(sends)...};
  const auto chosen = std::min_element(std::begin(costs), std::end(costs)) - std::begin(costs);
  std::ptrdiff_t index = 0;
  ((index++ == chosen ? sends(out) : void()), ...);
}

}  // namespace

std::string_view line_end(LineEnd form) { return form == LineEnd::kLineFeed ? "\n" : "\r\n"; }

void move_along_row(const Terminal& terminal, int from, int to, TerminalBytes& out) {
  if (from == to) return;
  const bool carriage_return = to == 1 && terminal.capabilities.line_end != LineEnd::kNone;
  auto absolute = [&](TerminalBytes& o) {
    if (carriage_return) {
      o << '\r';
    } else {
      relative(o, to, 'G');
    }
  };
  if (from == 0) return absolute(out);
  const int gap = to - from;
  cheapest(out, absolute, [&](TerminalBytes& o) { relative(o, std::abs(gap), gap > 0 ? 'C' : 'D'); });
}

void move_to(const Terminal& terminal, Cursor from, int row, int column, TerminalBytes& out) {
  if (from.row == row) return move_along_row(terminal, from.column, column, out);
  auto full = [&](TerminalBytes& o) { position(o, row, column); };
  if (from.row <= 0) return full(out);
  const int down = row - from.row;
  auto vertical = [&](TerminalBytes& o) {
    relative(o, std::abs(down), down > 0 ? 'B' : 'A');
    move_along_row(terminal, from.column, column, o);
  };
  // The terminal does not scroll here: the row below is on the screen.
  auto line_ends = [&](TerminalBytes& o) {
    if (down <= 0 || terminal.capabilities.line_end == LineEnd::kNone || down > kMostLineEnds) return full(o);
    for (int k = 0; k < down; ++k) o << line_end(terminal.capabilities.line_end);
    move_along_row(terminal, 1, column, o);
  };
  cheapest(out, full, line_ends, vertical);
}

}  // namespace kistwart::rendering
