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
using testing::raise_arrow;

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

  void draw(float item_under_pointer, double first_shown = 0) {
    console.color(7, 1);  // as the header leaves them
    StoresScreen screen{console, mouse, pointer, record, names};
    draw_stores_list(screen, item_under_pointer, first_shown);
  }
  // The item under the pointer as the editing loop works it out.
  void point(int row, int column, bool left = false, double first_shown = 0) {
    pointer = PointerState{static_cast<std::int16_t>(row), static_cast<std::int16_t>(column),
                           static_cast<std::int16_t>(left ? -1 : 0), 0};
    draw(static_cast<float>(layout::item_under(row, column, static_cast<int>(first_shown))), first_shown);
  }
  void point(layout::Cell cell, bool left = false) { point(cell.row, cell.column, left); }
  std::string text(int row, int first, int last) const { return console.row_text(row, first, last); }
  // The count field of an item as drawn.
  std::string count_text(int item, int start = layout::kPageUpStart) const {
    const layout::Cell c = count_cell(item, start);
    return text(c.row, c.column, c.column + layout::kCountWidth - 1);
  }
  bool marked(int row, int column) const { return console.cell(row, column).bg == 4; }

  TextConsole console;
  MouseDriver driver{true};
  MouseServices mouse{driver};
  PointerState pointer;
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

TEST_F(StoresViewTest, ArrowsChangeTheCountOfTheItemUnderThePointer) {
  // Columns into the item's line: both columns of each arrow act, the others only mark.
  const int lower = layout::kLowerArrowOffset, raise = layout::kRaiseArrowOffset;
  const struct {
    int item, offset, change;
  } cases[] = {
      {12, raise, 1}, {12, raise + 1, 1}, {12, lower, -1}, {12, lower + 1, -1},
      {56, raise, 1}, {56, raise + 1, 1}, {56, lower, -1}, {56, lower + 1, -1},
      {12, layout::kLineWidth, 0}, {56, layout::kLineWidth, 0},  // columns 40 and 80
      {12, lower - 1, 0}, {12, layout::kCountOffset - 1, 0},
  };
  for (const auto& c : cases) {
    record = testing::sample_base("Testbasis");
    const auto item = static_cast<std::size_t>(c.item);
    const int before = record.counts[item];
    const layout::Cell at = line_cell(c.item, layout::kPageUpStart, c.offset);
    point(at, true);
    EXPECT_EQ(record.counts[item], before + c.change) << "item " << c.item << ", column " << at.column;
    const layout::Cell line = line_cell(c.item);
    EXPECT_TRUE(marked(line.row, line.column)) << "item " << c.item << ", column " << at.column;
    // The picture that stays: the new count and plain arrows.
    std::string field = number_print_form(record.counts[item]);
    field.resize(layout::kCountWidth, ' ');
    EXPECT_EQ(count_text(c.item), field);
    EXPECT_EQ(console.cell(line.row, line.column + raise), (Cell{'>', 7, 1}));
    EXPECT_EQ(console.cell(line.row, line.column + lower), (Cell{'<', 7, 1}));
  }
}

TEST_F(StoresViewTest, BelowTheListTheMarkStaysAndNoArrowActs) {
  const layout::Cell mark = line_cell(44);  // its row's ">>" column is where the pointer stands
  for (int row = layout::kLastListRow + 1; row <= TextConsole::kRows; ++row) {
    record = testing::sample_base("Testbasis");
    const BaseRecord before = record;
    pointer = PointerState{static_cast<std::int16_t>(row), static_cast<std::int16_t>(raise_arrow(44).column), -1, 0};
    draw(44);
    EXPECT_EQ(record.counts, before.counts) << row;
    for (int r = layout::kFirstListRow; r <= layout::kLastListRow; ++r) {
      for (int column : layout::kListColumns) {
        ASSERT_EQ(marked(r, column), r == mark.row && column == mark.column) << row << ": row " << r;
      }
    }
  }
}

TEST_F(StoresViewTest, TheArrowsActOnlyForTheMarkUnderThePointer) {
  pointer = PointerState{static_cast<std::int16_t>(raise_arrow(12).row),
                         static_cast<std::int16_t>(raise_arrow(12).column), -1, 0};
  const BaseRecord before = record;
  draw(30);  // a mark the pointer is not on
  EXPECT_EQ(record.counts, before.counts);
  EXPECT_TRUE(marked(line_cell(30).row, line_cell(30).column));
  EXPECT_FALSE(marked(line_cell(12).row, line_cell(12).column));
}

TEST_F(StoresViewTest, CountsStayWithinZeroTo255) {
  record.counts[12] = 255;
  point(raise_arrow(12), true);
  EXPECT_EQ(record.counts[12], 255);
  EXPECT_EQ(count_text(12), " 255 ");
  record.counts[12] = 0;
  point(lower_arrow(12), true);
  EXPECT_EQ(record.counts[12], 0);
  EXPECT_EQ(count_text(12), " 0   ");
}

TEST_F(StoresViewTest, ACountFromTheFileOutsideTheRangeShowsOnceThenClamped) {
  record.counts[3] = 300;
  record.counts[4] = -1;
  record.counts[90] = 1000;  // not drawn from item 0: kept as it is
  draw(99);
  EXPECT_EQ(count_text(3), " 300 ");
  EXPECT_EQ(count_text(4), "-1   ");
  EXPECT_EQ(record.counts[3], 255);
  EXPECT_EQ(record.counts[4], 0);
  EXPECT_EQ(record.counts[90], 1000);
  draw(99);
  EXPECT_EQ(count_text(3), " 255 ");
  EXPECT_EQ(count_text(4), " 0   ");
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
  EXPECT_EQ(record.counts[56], 0);
}

TEST_F(StoresViewTest, AHeldArrowChangesTheCountOncePerCall) {
  record.counts[12] = 10;
  for (int call = 1; call <= 5; ++call) point(raise_arrow(12), true);
  EXPECT_EQ(record.counts[12], 15);
}

}  // namespace
}  // namespace kistwart
