#include "platform/display/window_size.h"

#include <algorithm>

namespace kistwart {
namespace {

// Bright white on red: it stands out from every colour of the program's screens.
constexpr Cell kLineCell{' ', 15, 4};

std::string size_text(int rows, int columns) { return std::to_string(columns) + "x" + std::to_string(rows); }

std::string needed() { return size_text(TextConsole::kRows, TextConsole::kColumns); }

}  // namespace

bool window_fits(int rows, int columns) { return rows >= TextConsole::kRows && columns >= TextConsole::kColumns; }

std::string too_small_detail(int rows, int columns) {
  const std::string size = rows > 0 && columns > 0 ? "is " + size_text(rows, columns) : "does not tell its size";
  return "needs a terminal of at least " + needed() + "; this one " + size;
}

std::string small_window_line(int rows, int columns) {
  return "window " + size_text(rows, columns) + ": make it at least " + needed() + " (Escape leaves)";
}

void overlay_small_window(TextConsole::Cells& frame, int rows, int columns) {
  if (window_fits(rows, columns) || rows < 1 || columns < 1) return;
  const std::string line = small_window_line(rows, columns);
  const int row = std::min(rows, TextConsole::kRows);
  const int width = std::min(columns, TextConsole::kColumns);
  for (int column = 1; column <= width; ++column) {
    Cell cell = kLineCell;
    const auto at = static_cast<std::size_t>(column - 1);
    if (at < line.size()) cell.ch = static_cast<std::uint8_t>(line[at]);
    frame[static_cast<std::size_t>((row - 1) * TextConsole::kColumns + column - 1)] = cell;
  }
}

}  // namespace kistwart
