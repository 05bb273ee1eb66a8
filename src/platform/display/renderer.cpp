#include "platform/display/renderer.h"

#include <algorithm>
#include <cstring>
#include <string_view>

#include "platform/display/cp437.h"

namespace kistwart {

using rendering::blinks;
using rendering::index_of;
using rendering::is_blank;
using rendering::same_look;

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

Renderer::Renderer(ColorMode mode, TerminalCapabilities capabilities) {
  terminal_.mode = mode;
  terminal_.capabilities = capabilities;
}

void Renderer::set_capabilities(const TerminalCapabilities& capabilities) {
  if (capabilities == terminal_.capabilities) return;
  terminal_.capabilities = capabilities;
  invalidate();
}

void Renderer::set_size(int rows, int columns) {
  terminal_.rows = rows;
  terminal_.columns = columns;
  invalidate();
}

void Renderer::invalidate() {
  known_.fill(false);
  all_known_ = false;
  none_known_ = true;
  pen_ = {};
  cursor_ = {};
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
  const int rows = std::min(terminal_.rows, TextConsole::kRows);
  const int columns = std::min(terminal_.columns, TextConsole::kColumns);
  // A clear in the background would colour a larger terminal's cells beyond the frame too.
  if (none_known_ && terminal_.capabilities.background_erase && terminal_.rows <= TextConsole::kRows &&
      terminal_.columns <= TextConsole::kColumns) {
    clear_in_background(frame, rows, columns, out);
  }
  none_known_ = false;
  std::array<rendering::RowSearch::Changed, TextConsole::kRows> changed{};
  std::array<int, TextConsole::kRows + 1> first_change{};  // by row; 0: none
  for (int row = 1; row <= rows; ++row) {
    for (int column = columns; column >= 1; --column) {
      const bool differs = !unchanged(frame, index_of(row, column));
      changed[static_cast<std::size_t>(row - 1)][static_cast<std::size_t>(column)] = differs;
      if (differs) first_change[static_cast<std::size_t>(row)] = column;
    }
  }
  for (int row = 1; row <= rows; ++row) {
    if (first_change[static_cast<std::size_t>(row)] != 0) {
      // What the next row drawn wants first; after the last, the frame ends in ASCII.
      std::optional<bool> next_set = false;
      for (int next = row + 1; next <= rows; ++next) {
        const int column = first_change[static_cast<std::size_t>(next)];
        if (column == 0) continue;
        next_set = rendering::set_for(frame[index_of(next, column)].ch, terminal_.capabilities);
        break;
      }
      rendering::RowSearch::Changed drawn{};
      search_.draw(terminal_, frame, row, changed[static_cast<std::size_t>(row - 1)], next_set, cursor_, pen_, drawn,
                   out);
      for (int column = 1; column <= columns; ++column) {
        if (drawn[static_cast<std::size_t>(column)]) known_[index_of(row, column)] = true;
      }
    }
    // Sent, or of the same look already: so the next unchanged frame is one comparison.
    for (int column = 1; column <= columns; ++column) front_[index_of(row, column)] = frame[index_of(row, column)];
  }
  // The ASCII set is the terminal's own: whatever is written next, by us or another, expects it.
  TerminalBytes bytes(out);
  rendering::set_line_drawing(pen_, false, bytes);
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
  TerminalBytes bytes(out);
  const rendering::Attributes clear{static_cast<std::int8_t>(first_foreground()), static_cast<std::int8_t>(background),
                                    false};
  rendering::set_attributes(terminal_.mode, pen_, clear, bytes);
  bytes << "\x1b[2J";
  const Cell blank{' ', 7, static_cast<std::uint8_t>(background)};
  for (int row = 1; row <= rows; ++row) {
    for (int column = 1; column <= columns; ++column) {
      front_[index_of(row, column)] = blank;
      known_[index_of(row, column)] = true;
    }
  }
}

CellRectangle Renderer::update(const TextConsole::Cells& frame) {
  CellRectangle changed;
  if (all_unchanged(frame)) return changed;
  const int rows = std::min(terminal_.rows, TextConsole::kRows);
  const int columns = std::min(terminal_.columns, TextConsole::kColumns);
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
