#include "screen/stores_view.h"

#include <algorithm>

#include <gtest/gtest.h>

#include "platform/display/cp437.h"
#include "screen/stores_layout.h"
#include "support/game.h"
#include "support/stores_cells.h"

namespace kistwart {
namespace {

using testing::count_cell;
using testing::line_cell;
using testing::lower_arrow;

class StoresViewTest : public ::testing::Test {
 protected:
  StoresViewTest() {
    DataStream stream(item_entries());
    load_item_catalogue(stream, names);
    console.set_screen_size();
    // Cells no line of normal width writes keep this mark.
    console.color(5, 5);
    console.cls();
    console.color(7, 1);
    mouse.init();
    record = testing::sample_base("Testbasis");
  }

  void draw(int marked_item, int first_shown = 0) {
    console.color(7, 1);  // as the header leaves them
    draw_stores_list(StoresScreen{console, mouse, record, names}, marked_item, first_shown);
  }
  std::string text(int row, int first, int last) const { return console.row_text(row, first, last); }
  // The count field of an item as drawn.
  std::string count_text(int item, int start = layout::kPageUpStart) const {
    const layout::Cell c = count_cell(item, start);
    return text(c.row, c.column, c.column + layout::kCountWidth - 1);
  }
  bool marked(int row, int column) const { return console.cell(row, column).bg == 4; }

  TextConsole console;
  MouseDriver driver{true};
  Mouse mouse{driver};
  BaseRecord record;
  ItemNames names;
};

TEST_F(StoresViewTest, TheFirstPassMarksItemZeroAndDrawsBothColumns) {
  record.counts[0] = 2;
  record.counts[44] = 120;
  draw(0);
  auto line = [&](int item) {
    const layout::Cell c = line_cell(item);
    return text(c.row, c.column, c.column + layout::kLineWidth - 1);
  };
  auto name = [&](int item) {
    const layout::Cell c = line_cell(item);
    return text(c.row, c.column, c.column + layout::kNameWidth - 1);
  };
  EXPECT_EQ(line(0), "Stingray Raketenwerfer_____ :  2   <<>>");
  EXPECT_EQ(line(44), "UNKNOWN.___________________ :  120 <<>>");
  // Items 43 and 87 are the last lines of the two columns. The catalogue holds CP437 bytes and
  // row_text gives UTF-8, so the expected name is converted first.
  EXPECT_EQ(name(43), cp437_to_utf8(names[43]));
  EXPECT_EQ(name(87), cp437_to_utf8(names[87]));
  const layout::Cell first = line_cell(0);
  for (int column = first.column; column < first.column + layout::kNameWidth; ++column) {
    EXPECT_EQ(console.cell(first.row, column).fg, 7);
    EXPECT_EQ(console.cell(first.row, column).bg, 4);
  }
  // The mark covers the name only.
  EXPECT_EQ(console.cell(first.row, first.column + layout::kNameWidth), (Cell{' ', 7, 1}));
  EXPECT_FALSE(marked(line_cell(1).row, line_cell(1).column));
  EXPECT_FALSE(marked(line_cell(44).row, line_cell(44).column));
  // The rows around the list and the column after each line are left alone.
  const Cell untouched{' ', 5, 5};
  for (int row : {layout::kFirstListRow - 1, layout::kLastListRow + 1}) EXPECT_EQ(console.cell(row, 10), untouched) << row;
  for (int row = layout::kFirstListRow; row <= layout::kLastListRow; ++row) {
    for (int list_column : layout::kListColumns) {
      EXPECT_EQ(console.cell(row, list_column + layout::kLineWidth), untouched) << row << "," << list_column;
    }
  }
  EXPECT_TRUE(driver.pointer_shown());
  EXPECT_EQ(console.row(), 49);
  EXPECT_EQ(console.column(), 1);
  EXPECT_EQ(console.foreground(), 11);
  EXPECT_EQ(console.background(), 4);
}

// Blanks after the number make up for missing digits: 9 is followed by three, 10 by two and 100 by
// one. With the leading blank each field is five columns wide, so the arrows stay in place.
TEST_F(StoresViewTest, CountFieldsKeepFiveColumns) {
  const std::pair<std::int16_t, const char*> cases[] = {
      {0, " 0   "}, {9, " 9   "}, {10, " 10  "}, {99, " 99  "}, {100, " 100 "}, {255, " 255 "}};
  for (auto [count, field] : cases) {
    record.counts[5] = count;
    draw(99);
    EXPECT_EQ(count_text(5), field) << count;
    const layout::Cell arrows = lower_arrow(5);
    EXPECT_EQ(text(arrows.row, arrows.column, arrows.column + 3), "<<>>");
  }
}

TEST_F(StoresViewTest, TheButtonBar) {
  draw(0);
  EXPECT_EQ(text(layout::kButtonRow, 1, TextConsole::kColumns),
            "      Page Up    Page Down   Prev Base   Next Base   SAVE Base   QUIT/EXIT      ");
  // The text above cannot tell a written blank from an untouched cell, so the colours are checked
  // too: the gaps between labels must still have the fixture's 5 on 5.
  for (int column = 1; column <= TextConsole::kColumns; ++column) {
    const auto label = std::find_if(layout::kButtons.begin(), layout::kButtons.end(), [column](const auto& b) {
      return column >= b.label_column && column < b.label_column + static_cast<int>(b.label.size());
    });
    const Cell& cell = console.cell(layout::kButtonRow, column);
    if (label == layout::kButtons.end()) {
      EXPECT_EQ(cell, (Cell{' ', 5, 5})) << "column " << column << " is not written";
    } else {
      EXPECT_EQ(cell.fg, 11) << column;
      EXPECT_EQ(cell.bg, 4) << column;
    }
  }
}

// A page holds 88 items in two columns of 44, so one that starts at item 8 ends at 8 + 87 = 95.
TEST_F(StoresViewTest, PageDownShowsItemsEightTo95) {
  draw(99, layout::kPageDownStart);
  EXPECT_EQ(layout::kPageDownStart, 8);
  const layout::Cell first = line_cell(8, layout::kPageDownStart);
  const layout::Cell last = line_cell(95, layout::kPageDownStart);
  EXPECT_EQ(first, (layout::Cell{layout::kFirstListRow, layout::kListColumns[0]}));
  EXPECT_EQ(last, (layout::Cell{layout::kLastListRow, layout::kListColumns[1]}));
  EXPECT_EQ(text(first.row, first.column, first.column + layout::kNameWidth - 1), cp437_to_utf8(names[8]));
  EXPECT_EQ(text(last.row, last.column, last.column + layout::kNameWidth - 1), cp437_to_utf8(names[95]));
}

TEST_F(StoresViewTest, CountsAreDrawnAsTheRecordHoldsThem) {
  record.counts[3] = 300;
  record.counts[4] = -1;
  const BaseRecord before = record;
  draw(99);
  EXPECT_EQ(count_text(3), " 300 ");
  EXPECT_EQ(count_text(4), "-1   ");
  EXPECT_EQ(record.counts, before.counts) << "drawing changes no count";
}

TEST_F(StoresViewTest, AWideCountWidensItsLineAndRunsPastColumn80) {
  record.counts[7] = 1234;     // one column wider: arrows move right by one, column 40 written
  record.counts[56] = -32768;  // second column: runs on to the start of the next row
  draw(99);
  const layout::Cell wide = count_cell(7);
  EXPECT_EQ(text(wide.row, wide.column, wide.column + 9), " 1234 <<>>");
  const layout::Cell wider = line_cell(56, layout::kPageUpStart, layout::kNameWidth);
  EXPECT_EQ(text(wider.row, wider.column, TextConsole::kColumns), " : -32768   <");
  EXPECT_EQ(text(wider.row + 1, 1, 3), "<>>");
}

}  // namespace
}  // namespace kistwart
