#include "platform/display/window_size.h"

#include <gtest/gtest.h>

namespace kistwart {
namespace {

std::string row_of(const TextConsole::Cells& frame, int row) {
  std::string text;
  for (int column = 1; column <= TextConsole::kColumns; ++column) {
    text += static_cast<char>(frame[static_cast<std::size_t>((row - 1) * TextConsole::kColumns + column - 1)].ch);
  }
  return text;
}

TEST(WindowSize, TheSizeInThePlainLine) {
  EXPECT_EQ(too_small_detail(24, 80), "needs a terminal of at least 80x50; this one is 80x24");
  EXPECT_EQ(too_small_detail(0, 0), "needs a terminal of at least 80x50; this one does not tell its size");
}

TEST(WindowSize, ASmallWindowSaysSoOnItsLastRow) {
  const struct {
    int rows, columns;
    int row;             // where the line stands, 0 for nowhere
    std::string shown;   // its first columns
  } cases[] = {
      {40, 80, 40, "window 80x40: make it at least 80x50 (Escape leaves)"},
      {50, 60, 50, "window 60x50: make it at least 80x50 (Escape leaves)"},
      {24, 30, 24, "window 30x24: make it at least"},
      {60, 100, 0, ""},
      {50, 80, 0, ""},
      {1, 1, 1, "w"},
  };
  for (const auto& c : cases) {
    TextConsole::Cells frame{};
    frame.fill(Cell{'.', 7, 1});
    overlay_small_window(frame, c.rows, c.columns);
    for (int row = 1; row <= TextConsole::kRows; ++row) {
      std::string expected(TextConsole::kColumns, '.');
      if (row == c.row) {
        const auto width = static_cast<std::size_t>(std::min(c.columns, TextConsole::kColumns));
        std::string line = c.shown;
        line.resize(width, ' ');
        expected.replace(0, width, line);
      }
      ASSERT_EQ(row_of(frame, row), expected) << c.columns << "x" << c.rows << ", row " << row;
    }
    if (c.row > 0) {
      EXPECT_EQ(frame[static_cast<std::size_t>((c.row - 1) * TextConsole::kColumns)].bg, 4) << "its own colours";
    }
  }
}

}  // namespace
}  // namespace kistwart
