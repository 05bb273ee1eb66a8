// The arrows of the stores list: a left press on "<<" or ">>" of an item changes its count by
// one, kept within 0-255, and the list shows the new count; the drawing keeps every count shown
// within that range, once it showed one from the file as it was.

#include <gtest/gtest.h>

#include "app/editor/editing_loop.h"
#include "app/editor/input_actions.h"
#include "app/editor/stores_drawing.h"
#include "support/editor.h"

namespace kistwart {
namespace {

using testing::count_cell;
using testing::Editor;
using testing::line_cell;
using testing::lower_arrow;
using testing::raise_arrow;

TEST(Arrows, ALeftPressOnAnArrowChangesTheCountOfTheItemUnderIt) {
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
    Editor e;
    const auto item = static_cast<std::size_t>(c.item);
    const int before = e.s().base.counts[item];
    const layout::Cell at = line_cell(c.item, layout::kPageUpStart, c.offset);
    e.point(at.row, at.column, true);
    drawing_pass(e.s());
    EXPECT_EQ(e.s().base.counts[item], before + c.change) << "item " << c.item << ", column " << at.column;
    EXPECT_TRUE(e.marked(c.item)) << "item " << c.item << ", column " << at.column;
    std::string field = number_print_form(e.s().base.counts[item]);
    field.resize(layout::kCountWidth, ' ');
    EXPECT_EQ(e.count_text(c.item), field);
  }
}

TEST(Arrows, OnlyALeftPressOnTheListActs) {
  const layout::Cell arrow = raise_arrow(44);
  for (int row = layout::kLastListRow + 1; row <= TextConsole::kRows; ++row) {
    EXPECT_EQ(action_at({row, arrow.column}, true), row == layout::kButtonRow ? action_at({row, arrow.column}, false)
                                                                               : Action::kPoint)
        << row;
  }
  EXPECT_EQ(action_at(arrow, true), Action::kRaise);
  EXPECT_EQ(action_at(arrow, false), Action::kPoint) << "a right press or a key bound to nothing";
  EXPECT_EQ(action_at(lower_arrow(44), false), Action::kPoint);
}

TEST(Arrows, BelowTheListTheMarkStaysAndNoCountChanges) {
  for (int row = layout::kLastListRow + 1; row < layout::kButtonRow; ++row) {
    Editor e;
    e.s().mark = 44;
    const BaseRecord before = e.s().base;
    e.point(row, raise_arrow(44).column, true);
    drawing_pass(e.s());
    EXPECT_EQ(e.s().base.counts, before.counts) << row;
    EXPECT_TRUE(e.marked(44)) << row;
  }
}

TEST(Arrows, CountsStayWithinZeroTo255AndAHeldArrowChangesOncePerPass) {
  Editor e;
  e.s().base.counts[12] = 255;
  e.point(raise_arrow(12).row, raise_arrow(12).column, true);
  drawing_pass(e.s());
  EXPECT_EQ(e.s().base.counts[12], 255);
  EXPECT_EQ(e.count_text(12), " 255 ");
  e.s().base.counts[12] = 0;
  e.point(lower_arrow(12).row, lower_arrow(12).column, true);
  drawing_pass(e.s());
  EXPECT_EQ(e.s().base.counts[12], 0);
  EXPECT_EQ(e.count_text(12), " 0   ");

  e.s().base.counts[12] = 10;
  e.point(raise_arrow(12).row, raise_arrow(12).column, true);
  for (int pass = 1; pass <= 5; ++pass) drawing_pass(e.s(), pass > 1);
  EXPECT_EQ(e.s().base.counts[12], 15);
}

TEST(Arrows, ACountFromTheFileOutsideTheRangeShowsOnceThenHoldsItsLimit) {
  Editor e;
  e.s().base.counts[3] = 300;
  e.s().base.counts[4] = -1;
  e.s().base.counts[90] = 1000;  // not shown from item 0: kept as it is
  draw_stores(e.s());
  EXPECT_EQ(e.count_text(3), " 300 ");
  EXPECT_EQ(e.count_text(4), "-1   ");
  EXPECT_EQ(e.s().base.counts[3], 255);
  EXPECT_EQ(e.s().base.counts[4], 0);
  EXPECT_EQ(e.s().base.counts[90], 1000);
  draw_stores(e.s());
  EXPECT_EQ(e.count_text(3), " 255 ");
  EXPECT_EQ(e.count_text(4), " 0   ");
}

}  // namespace
}  // namespace kistwart
