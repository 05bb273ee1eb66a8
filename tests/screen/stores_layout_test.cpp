/*
 * Pins the geometry of the stores screen as plain numbers: which item a cell belongs to, where an
 * item's line starts, and which columns are arrows or buttons. The functions are called directly
 * with rows and columns counted from 1, and no console is needed. A change to the layout has to be
 * made here as well.
 */
#include "screen/stores_layout.h"

#include <gtest/gtest.h>

// The one test that spells the stores screen's numbers: everything else takes them from the header.

namespace kistwart::layout {
namespace {

// The list has two columns of 44 rows, 3 to 46, and start is the first item shown. Row 15 in the
// left column is item 15 - 3 = 12, and from column 41 on it is 12 + 44 = 56. Row 1 would give -2
// and is held at 0.
TEST(StoresLayout, TheItemUnderACell) {
  const struct {
    int row, column, start, item;
  } cases[] = {
      {.row = 15, .column = 38, .start = 0, .item = 12},
      {.row = 15, .column = 41, .start = 0, .item = 56},
      {.row = 15, .column = 40, .start = 0, .item = 12},
      {.row = 3, .column = 1, .start = 8, .item = 8},
      {.row = 46, .column = 80, .start = 8, .item = 95},
      {.row = 47, .column = 10, .start = 0, .item = 44},  // below the list the rows count on
      {.row = 1, .column = 1, .start = 0, .item = 0},
      {.row = 0, .column = 0, .start = 0, .item = 0},     // never below 0
      {.row = 3, .column = 41, .start = 0, .item = 44},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(item_under(c.row, c.column, c.start), c.item) << c.row << "," << c.column << " from " << c.start;
  }
}

// The reverse of item_under, but with no cell for an item that is not on the screen. Item 95 from
// start 8 is the 87th after the first: 87 - 44 = 43 rows down the right column, row 46.
TEST(StoresLayout, WhereAnItemsLineStarts) {
  const struct {
    int item, start;
    std::optional<Cell> cell;
  } cases[] = {
      {.item = 0, .start = 0, .cell = Cell{.row = 3, .column = 1}},
      {.item = 43, .start = 0, .cell = Cell{.row = 46, .column = 1}},
      {.item = 44, .start = 0, .cell = Cell{.row = 3, .column = 41}},
      {.item = 87, .start = 0, .cell = Cell{.row = 46, .column = 41}},
      {.item = 88, .start = 0, .cell = std::nullopt},  // past the second column
      {.item = 7, .start = 8, .cell = std::nullopt},   // before the first shown
      {.item = 8, .start = 8, .cell = Cell{.row = 3, .column = 1}},
      {.item = 95, .start = 8, .cell = Cell{.row = 46, .column = 41}},
      {.item = 96, .start = 8, .cell = std::nullopt},  // no such item
  };
  for (const auto& c : cases) {
    EXPECT_EQ(item_cell(c.item, c.start), c.cell) << c.item << " from " << c.start;
    if (c.cell) {
      // Both directions must agree, or a click would reach another item than the one drawn there.
      EXPECT_EQ(item_under(c.cell->row, c.cell->column, c.start), c.item);
    }
  }
}

// The right column's arrows are the left's moved by 40, and the lower arrow ends right where the
// raise arrow begins.
TEST(StoresLayout, ArrowColumns) {
  for (int column = 1; column <= 80; ++column) {
    const bool lower = column == 36 || column == 37 || column == 76 || column == 77;
    const bool raise = column == 38 || column == 39 || column == 78 || column == 79;
    EXPECT_EQ(on_lower_arrow(column), lower) << column;
    EXPECT_EQ(on_raise_arrow(column), raise) << column;
  }
}

TEST(StoresLayout, TheButtonsHitColumnsOnRow48Only) {
  // The columns between the ranges, such as 16, 26, 27 and 40, belong to no button.
  auto expected = [](int column) -> std::optional<ButtonAction> {
    if (column >= 5 && column <= 15) return ButtonAction::kPageUp;
    if (column >= 17 && column <= 25) return ButtonAction::kPageDown;
    if (column >= 28 && column <= 39) return ButtonAction::kPrevBase;
    if (column >= 41 && column <= 47) return ButtonAction::kNextBase;
    if (column >= 53 && column <= 63) return ButtonAction::kSave;
    if (column >= 65 && column <= 79) return ButtonAction::kQuit;
    return std::nullopt;
  };
  for (int column = 1; column <= 80; ++column) {
    EXPECT_EQ(button_at(48, column), expected(column)) << "column " << column;
    EXPECT_EQ(button_at(47, column), std::nullopt) << "column " << column;
  }
  // Where the label starts is a number apart from the hit columns: Prev Base is hit from 28 on,
  // but its label starts at 29.
  const int label_columns[] = {5, 17, 29, 41, 53, 65};
  for (std::size_t i = 0; i < kButtonsLeftToRight.size(); ++i) {
    EXPECT_EQ(kButtonsLeftToRight[i].label_column, label_columns[i]);
    EXPECT_EQ(kButtonsLeftToRight[i].label.size(), 11u);
  }
}

}  // namespace
}  // namespace kistwart::layout
