#include "platform/display/window_size.h"

#include <algorithm>

namespace kistwart {
namespace {

// Bright white on red: it stands out from every colour of the program's screens.
constexpr Cell kNoticeCell{' ', 15, 4};

}  // namespace

bool window_fits(int rows, int columns) { return rows >= TextConsole::kRows && columns >= TextConsole::kColumns; }

std::string window_size_text(int rows, int columns) { return std::to_string(columns) + "x" + std::to_string(rows); }

std::string too_small_detail(int rows, int columns) {
  const std::string size = rows > 0 && columns > 0 ? "is " + window_size_text(rows, columns) : "does not tell its size";
  return "needs a terminal of at least " + window_size_text(TextConsole::kRows, TextConsole::kColumns) + "; this one " +
         size;
}

void overlay_window_notice(TextConsole::Cells& frame, int rows, int columns, std::string_view notice) {
  if (window_fits(rows, columns) || rows < 1 || columns < 1) return;
  const int width = std::min(columns, TextConsole::kColumns);
  // Its last line on the last row, the ones before above it.
  int row = std::min(rows, TextConsole::kRows) - static_cast<int>(std::count(notice.begin(), notice.end(), '\n'));
  for (std::size_t start = 0; start <= notice.size(); ++row) {
    const std::size_t end = std::min(notice.find('\n', start), notice.size());
    const std::string_view line = notice.substr(start, end - start);
    start = end + 1;
    if (row < 1) continue;
    for (int column = 1; column <= width; ++column) {
      Cell cell = kNoticeCell;
      const auto at = static_cast<std::size_t>(column - 1);
      if (at < line.size()) cell.ch = static_cast<std::uint8_t>(line[at]);
      frame[static_cast<std::size_t>((row - 1) * TextConsole::kColumns + column - 1)] = cell;
    }
  }
}

}  // namespace kistwart
