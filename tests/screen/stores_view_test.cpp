#include "screen/stores_view.h"

#include <gtest/gtest.h>

#include "platform/cp437.h"
#include "screen/stores_layout.h"
#include "support/game.h"

namespace kistwart {
namespace {

class StoresViewTest : public ::testing::Test {
 protected:
  StoresViewTest() {
    DataStream stream(program_data());
    load_item_catalogue(stream, names);
    console.set_screen_size();
    // Cells no line of normal width writes keep this mark.
    console.color(5, 5);
    console.cls();
    console.color(7, 1);
    mouse.MOUSEINIT();
    basis = testing::sample_base("Testbasis");
  }

  void draw(float WA, double START = 0) {
    console.color(7, 1);  // as the header leaves them
    StoresScreen screen{console, mouse, pointer, basis, names};
    ZEIGE(screen, WA, START);
  }
  // The item under the pointer as the editing loop works it out.
  void point(int row, int column, bool left = false, double START = 0) {
    pointer = PointerState{static_cast<std::int16_t>(row), static_cast<std::int16_t>(column),
                           static_cast<std::int16_t>(left ? -1 : 0), 0};
    float WA = static_cast<float>(row - 3 + START) + (column > 40 ? 44 : 0);
    draw(WA < 0 ? 0 : WA, START);
  }
  std::string text(int row, int first, int last) const { return console.row_text(row, first, last); }
  bool marked(int row, int column) const { return console.cell(row, column).bg == 4; }

  TextConsole console;
  MouseDriver driver{true};
  MouseServices mouse{driver};
  PointerState pointer;
  BASISTYPE basis;
  ItemNames names;
};

TEST_F(StoresViewTest, TheFirstPassMarksItemZeroAndDrawsBothColumns) {
  basis.VARI[0] = 2;
  basis.VARI[44] = 120;
  draw(0);
  EXPECT_EQ(text(3, 1, 39), "Stingray Raketenwerfer_____ :  2   <<>>");
  EXPECT_EQ(text(3, 41, 79), "UNKNOWN.___________________ :  120 <<>>");
  EXPECT_EQ(text(46, 1, 27), cp437_to_utf8(names[43]));
  EXPECT_EQ(text(46, 41, 67), cp437_to_utf8(names[87]));
  for (int column = 1; column <= 27; ++column) {
    EXPECT_EQ(console.cell(3, column).fg, 7);
    EXPECT_EQ(console.cell(3, column).bg, 4);
  }
  EXPECT_EQ(console.cell(3, 28), (Cell{' ', 7, 1}));  // the mark covers the name only
  EXPECT_FALSE(marked(4, 1));
  EXPECT_FALSE(marked(3, 41));
  // Rows 2 and 47 and columns 40 and 80 are left alone.
  for (int row : {2, 47}) EXPECT_EQ(console.cell(row, 10), (Cell{' ', 5, 5})) << row;
  for (int row = 3; row <= 46; ++row) {
    EXPECT_EQ(console.cell(row, 40), (Cell{' ', 5, 5})) << row;
    EXPECT_EQ(console.cell(row, 80), (Cell{' ', 5, 5})) << row;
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
    basis.VARI[5] = count;
    draw(99);
    EXPECT_EQ(text(8, 31, 35), field) << count;
    EXPECT_EQ(text(8, 36, 39), "<<>>");
  }
}

TEST_F(StoresViewTest, TheButtonBar) {
  draw(0);
  EXPECT_EQ(text(48, 1, 80),
            "      Page Up    Page Down   Prev Base   Next Base   SAVE Base   QUIT/EXIT      ");
  for (const layout::Button& button : layout::kButtons) {
    EXPECT_EQ(console.cell(layout::kButtonRow, button.label_column).fg, 11);
    EXPECT_EQ(console.cell(layout::kButtonRow, button.label_column + 10).bg, 4);
  }
  for (int column : {1, 4, 16, 28, 40, 52, 64, 76, 80}) {
    EXPECT_EQ(console.cell(layout::kButtonRow, column), (Cell{' ', 5, 5})) << column;
  }
}

TEST_F(StoresViewTest, PageDownShowsItemsEightTo95) {
  draw(99, 8);
  EXPECT_EQ(text(3, 1, 27), cp437_to_utf8(names[8]));
  EXPECT_EQ(text(46, 41, 67), cp437_to_utf8(names[95]));
}

TEST_F(StoresViewTest, ArrowsChangeTheCountOfTheItemUnderThePointer) {
  const struct {
    int row, column;
    std::size_t item;
    int change;
  } cases[] = {
      {15, 38, 12, 1}, {15, 39, 12, 1}, {15, 36, 12, -1}, {15, 37, 12, -1},
      {15, 78, 56, 1}, {15, 79, 56, 1}, {15, 76, 56, -1}, {15, 77, 56, -1},
      {15, 40, 12, 0}, {15, 80, 56, 0},  // marked, not changed
      {15, 35, 12, 0}, {15, 30, 12, 0},
  };
  for (const auto& c : cases) {
    basis = testing::sample_base("Testbasis");
    const int before = basis.VARI[c.item];
    point(c.row, c.column, true);
    EXPECT_EQ(basis.VARI[c.item], before + c.change) << c.row << "," << c.column;
    const int first = c.item < 44 ? 1 : 41;
    EXPECT_TRUE(marked(c.row, first)) << c.row << "," << c.column;
    // The picture that stays: the new count and plain arrows.
    std::string field = number_print_form(basis.VARI[c.item]);
    field.resize(5, ' ');
    EXPECT_EQ(text(c.row, first + 30, first + 34), field);
    EXPECT_EQ(console.cell(c.row, first + 37), (Cell{'>', 7, 1}));
    EXPECT_EQ(console.cell(c.row, first + 35), (Cell{'<', 7, 1}));
  }
}

TEST_F(StoresViewTest, NothingIsMarkedOrChangedBelowTheList) {
  for (int row = 47; row <= 50; ++row) {
    basis = testing::sample_base("Testbasis");
    const BASISTYPE before = basis;
    point(row, 38, true);
    EXPECT_EQ(basis.VARI, before.VARI) << row;
    for (int r = 3; r <= 46; ++r) ASSERT_FALSE(marked(r, 1) || marked(r, 41)) << row << " marks row " << r;
  }
}

TEST_F(StoresViewTest, CountsStayWithinZeroTo255) {
  basis.VARI[12] = 255;
  point(15, 38, true);
  EXPECT_EQ(basis.VARI[12], 255);
  EXPECT_EQ(text(15, 31, 35), " 255 ");
  basis.VARI[12] = 0;
  point(15, 36, true);
  EXPECT_EQ(basis.VARI[12], 0);
  EXPECT_EQ(text(15, 31, 35), " 0   ");
}

TEST_F(StoresViewTest, ACountFromTheFileOutsideTheRangeShowsOnceThenClamped) {
  basis.VARI[3] = 300;
  basis.VARI[4] = -1;
  basis.VARI[90] = 1000;  // not drawn from item 0: kept as it is
  draw(99);
  EXPECT_EQ(text(6, 31, 35), " 300 ");
  EXPECT_EQ(text(7, 31, 35), "-1   ");
  EXPECT_EQ(basis.VARI[3], 255);
  EXPECT_EQ(basis.VARI[4], 0);
  EXPECT_EQ(basis.VARI[90], 1000);
  draw(99);
  EXPECT_EQ(text(6, 31, 35), " 255 ");
  EXPECT_EQ(text(7, 31, 35), " 0   ");
}

TEST_F(StoresViewTest, AWideCountWidensItsLineAndRunsPastColumn80) {
  basis.VARI[7] = 1234;     // one column wider: arrows move right by one, column 40 written
  basis.VARI[56] = -32768;  // second column, row 15: runs on to the start of row 16
  draw(99);
  EXPECT_EQ(text(10, 31, 40), " 1234 <<>>");
  EXPECT_EQ(text(15, 68, 80), " : -32768   <");
  EXPECT_EQ(text(16, 1, 3), "<>>");
  EXPECT_EQ(basis.VARI[56], 0);
}

TEST_F(StoresViewTest, AHeldArrowChangesTheCountOncePerCall) {
  basis.VARI[12] = 10;
  for (int call = 1; call <= 5; ++call) point(15, 38, true);
  EXPECT_EQ(basis.VARI[12], 15);
}

}  // namespace
}  // namespace kistwart
