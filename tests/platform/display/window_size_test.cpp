#include "platform/display/window_size.h"

#include <gtest/gtest.h>

namespace kistwart {
namespace {

// Rows and columns count from 1, the array from 0: row 2 starts at index kColumns.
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

TEST(WindowSize, ASmallWindowCarriesTheNoticeOnItsLastRow) {
  const std::string notice = "the notice, which is longer than thirty columns";
  const struct {
    int rows, columns;
    int row;             // where the notice stands, 0 for nowhere
    std::string shown;   // its first columns
  } cases[] = {
      {40, 80, 40, notice},
      {50, 60, 50, notice},
      {24, 30, 24, "the notice, which is longer th"},
      {60, 100, 0, ""},
      {50, 80, 0, ""},
      {1, 1, 1, "t"},
  };
  for (const auto& c : cases) {
    TextConsole::Cells frame{};
    frame.fill(Cell{'.', 7, 1});
    overlay_window_notice(frame, c.rows, c.columns, notice);
    for (int row = 1; row <= TextConsole::kRows; ++row) {
      std::string expected(TextConsole::kColumns, '.');
      if (row == c.row) {
        const auto width = static_cast<std::size_t>(std::min(c.columns, TextConsole::kColumns));
        std::string line = c.shown;
        // The notice blanks the rest of the window's width: at 60 columns its 47 characters are
        // followed by 13 blanks, and the dots go on from column 61.
        line.resize(width, ' ');
        expected.replace(0, width, line);
      }
      ASSERT_EQ(row_of(frame, row), expected) << c.columns << "x" << c.rows << ", row " << row;
    }
    if (c.row > 0) {
      const Cell& first = frame[static_cast<std::size_t>((c.row - 1) * TextConsole::kColumns)];
      EXPECT_EQ(first.fg, 15) << "its own colours";
      EXPECT_EQ(first.bg, 4) << "its own colours";
    }
  }
}

TEST(WindowSize, ANoticeOfTwoLinesEndsOnTheLastRow) {
  const struct {
    int rows, columns;
    std::string above, last;  // the rows above the last and the last, as far as the window shows them
  } cases[] = {
      {24, 80, "make it larger", "or a smaller font"},
      {24, 10, "make it la", "or a small"},
      {1, 5, "", "or a "},  // the first line has no row left
  };
  for (const auto& c : cases) {
    TextConsole::Cells frame{};
    frame.fill(Cell{'.', 7, 1});
    overlay_window_notice(frame, c.rows, c.columns, "make it larger\nor a smaller font");
    const auto width = static_cast<std::size_t>(c.columns);
    const auto shown = [&](int row) { return row_of(frame, row).substr(0, width); };
    const auto padded = [&](std::string line) { return line.append(width - line.size(), ' '); };
    EXPECT_EQ(shown(c.rows), padded(c.last)) << c.columns << "x" << c.rows;
    if (c.rows > 1) {
      EXPECT_EQ(shown(c.rows - 1), padded(c.above)) << c.columns << "x" << c.rows;
    }
    if (c.rows > 2) {
      EXPECT_EQ(shown(c.rows - 2), std::string(width, '.')) << c.columns << "x" << c.rows << ": above the notice";
    }
  }
}

}  // namespace
}  // namespace kistwart
