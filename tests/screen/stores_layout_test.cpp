#include "screen/stores_layout.h"

#include <gtest/gtest.h>

// The one test that spells the stores screen's numbers: everything else takes them from the header.

namespace kistwart::layout {
namespace {

TEST(StoresLayout, TheItemUnderACell) {
  const struct {
    int row, column, start, item;
  } cases[] = {{15, 38, 0, 12}, {15, 41, 0, 56}, {15, 40, 0, 12}, {3, 1, 8, 8}, {46, 80, 8, 95},
               {47, 10, 0, 44}, {1, 1, 0, 0},   {0, 0, 0, 0},   {3, 41, 0, 44}};
  for (const auto& c : cases) {
    EXPECT_EQ(item_under(c.row, c.column, c.start), c.item) << c.row << "," << c.column << " from " << c.start;
  }
}

TEST(StoresLayout, WhereAnItemsLineStarts) {
  const struct {
    int item, start;
    std::optional<Cell> cell;
  } cases[] = {{0, 0, Cell{3, 1}},   {43, 0, Cell{46, 1}},  {44, 0, Cell{3, 41}}, {87, 0, Cell{46, 41}},
               {88, 0, std::nullopt}, {7, 8, std::nullopt}, {8, 8, Cell{3, 1}},   {95, 8, Cell{46, 41}},
               {96, 8, std::nullopt}};
  for (const auto& c : cases) {
    EXPECT_EQ(item_cell(c.item, c.start), c.cell) << c.item << " from " << c.start;
    if (c.cell) {
      EXPECT_EQ(item_under(c.cell->row, c.cell->column, c.start), c.item);
    }
  }
}

TEST(StoresLayout, ArrowColumns) {
  for (int column = 1; column <= 80; ++column) {
    const bool lower = column == 36 || column == 37 || column == 76 || column == 77;
    const bool raise = column == 38 || column == 39 || column == 78 || column == 79;
    EXPECT_EQ(on_lower_arrow(column), lower) << column;
    EXPECT_EQ(on_raise_arrow(column), raise) << column;
  }
}

TEST(StoresLayout, TheButtonsHitColumnsOnRow48Only) {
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
  const int label_columns[] = {5, 17, 29, 41, 53, 65};
  for (std::size_t i = 0; i < kButtonsLeftToRight.size(); ++i) {
    EXPECT_EQ(kButtonsLeftToRight[i].label_column, label_columns[i]);
    EXPECT_EQ(kButtonsLeftToRight[i].label.size(), 11u);
  }
}

}  // namespace
}  // namespace kistwart::layout
