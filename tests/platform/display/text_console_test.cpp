/*
 * Checks a text console of 50 rows and 80 columns, counted from 1, by printing to it and reading
 * back cells, row text and the cursor. A new console starts in line mode, where output is
 * collected as plain text; `set_screen_size` turns it into the full screen that most tests here
 * use. Printing, line ends and zone moves all work from the cursor, which may stand in column 81
 * after a full row until the next output decides what happens.
 */
#include "platform/display/text_console.h"

#include <gtest/gtest.h>

#include "platform/error.h"

namespace kistwart {
namespace {

// Row and column in one value, so that one assertion compares both and a failure prints both.
struct Cursor {
  int row;
  int column;
  friend bool operator==(const Cursor&, const Cursor&) = default;
};

std::ostream& operator<<(std::ostream& out, const Cursor& c) {
  return out << "(" << c.row << ", " << c.column << ")";
}

class ScreenTest : public ::testing::Test {
 protected:
  // The order matters: the size makes it a full screen, and `cls` fills it with the colours set
  // before it. The tests count on blanks of 7 on 1.
  ScreenTest() {
    console.set_screen_size();
    console.color(7, 1);
    console.cls();
  }
  Cursor cursor() const { return {console.row(), console.column()}; }
  // `first` and `last` are both included, so columns 3 to 12 are ten characters.
  std::string text(int row, int first, int last) const { return console.row_text(row, first, last); }
  TextConsole console;
};

TEST_F(ScreenTest, TextWithNoEndingLeavesTheCursorAfterIt) {
  console.locate(5, 3);
  console.print("Base Name:");
  EXPECT_EQ(text(5, 3, 12), "Base Name:");
  EXPECT_EQ(cursor(), (Cursor{5, 13}));
  EXPECT_EQ(console.cell(5, 3), (Cell{'B', 7, 1}));
}

TEST_F(ScreenTest, LineEndGoesToTheStartOfTheNextRow) {
  console.locate(5, 30);
  console.print("x", Ending::kLine);
  EXPECT_EQ(cursor(), (Cursor{6, 1}));
}

// From column c, an item of one character followed by a zone move.
struct ZoneCase {
  int start_column;
  Cursor after;
};

std::ostream& operator<<(std::ostream& out, const ZoneCase& c) {
  return out << "from column " << c.start_column << " to " << c.after;
}

class ZoneMove : public ScreenTest, public ::testing::WithParamInterface<ZoneCase> {};

TEST_P(ZoneMove, MovesToTheNextZoneOrEndsTheLine) {
  const ZoneCase& c = GetParam();
  console.locate(10, c.start_column);
  // The item is empty, so the blanks come from the zone move alone. Zones start at 1, 15, 29, 43
  // and 57, and a move always goes on to the next start: from 13 that is two blanks, from 15 it is
  // fourteen. From 57 on, only the ten columns from 71 would follow, less than a zone, so the line
  // ends instead.
  console.print("", Ending::kZone);
  EXPECT_EQ(cursor(), c.after);
  // The blanks are written in the current colours.
  if (c.after.row == 10) {
    for (int column = c.start_column; column < c.after.column; ++column) {
      EXPECT_EQ(console.cell(10, column), (Cell{' ', 7, 1}));
    }
  }
}

// "From13ToColumn15", "From57ToTheNextRow".
std::string zone_case_name(const ::testing::TestParamInfo<ZoneCase>& info) {
  // GoogleTest takes only letters, digits and underscores here and needs each name to be unique,
  // so the name is built from the start column and the target.
  const ZoneCase& c = info.param;
  const std::string to = c.after.row == 10 ? "Column" + std::to_string(c.after.column) : "TheNextRow";
  return "From" + std::to_string(c.start_column) + "To" + to;
}

INSTANTIATE_TEST_SUITE_P(Zones, ZoneMove,
                         ::testing::Values(ZoneCase{1, {10, 15}},    // a zone start moves a whole zone
                                           ZoneCase{13, {10, 15}},
                                           ZoneCase{15, {10, 29}},
                                           ZoneCase{29, {10, 43}},   // 14 blanks from column 29
                                           ZoneCase{43, {10, 57}},
                                           ZoneCase{51, {10, 57}},
                                           ZoneCase{57, {11, 1}},    // no whole zone left: line end
                                           ZoneCase{66, {11, 1}},
                                           ZoneCase{80, {11, 1}}),
                         zone_case_name);

TEST_F(ScreenTest, ZoneMoveAfterTheHeaderName) {
  console.locate(1, 3);
  console.print("Base Name:");
  using namespace std::string_view_literals;
  // The `sv` literal keeps the length; as a plain C string the name would end at its first NUL.
  // The six NULs show as blanks and count as columns: 16 characters from column 13 bring the
  // cursor to 29, and the zone move takes it to 43.
  console.print("Rhein-Main\0\0\0\0\0\0"sv, Ending::kZone);
  console.print_number(1.0f, Ending::kLine);
  EXPECT_EQ(text(1, 13, 28), "Rhein-Main      ");
  EXPECT_EQ(text(1, 29, 42), std::string(14, ' '));
  EXPECT_EQ(text(1, 43, 45), " 1 ");
  EXPECT_EQ(cursor(), (Cursor{2, 1}));
}

TEST_F(ScreenTest, AnItemThatDoesNotFitStartsOnTheNextRow) {
  console.locate(3, 75);
  console.print("abcdef");  // six columns fit exactly: 75 to 80
  EXPECT_EQ(text(3, 75, 80), "abcdef");
  EXPECT_EQ(cursor(), (Cursor{3, 81}));

  console.locate(4, 75);
  // From column 75 six columns are left, so the whole item moves to row 5 and the rest of row 4
  // stays blank.
  console.print("abcdefg");  // seven do not
  EXPECT_EQ(text(4, 75, 80), "      ");
  EXPECT_EQ(text(5, 1, 7), "abcdefg");

  console.locate(6, 1);
  // An item already in column 1 gains nothing by moving down, so it is split: 80 characters and
  // then 5.
  console.print(std::string(85, 'x'));  // longer than a row: from column 1 it just wraps
  EXPECT_EQ(text(6, 1, 80), std::string(80, 'x'));
  EXPECT_EQ(text(7, 1, 5), "xxxxx");
}

TEST_F(ScreenTest, TheCursorWaitsPastColumn80) {
  console.locate(8, 80);
  console.print("a");
  EXPECT_EQ(cursor(), (Cursor{8, 81}));
  // The full row has not ended its line yet. This line end is the one it was waiting for, so the
  // cursor goes to row 9 and not 10.
  console.print("", Ending::kLine);  // one line end, not two
  EXPECT_EQ(cursor(), (Cursor{9, 1}));

  console.locate(10, 80);
  console.print("a");
  console.print(std::string("b"));  // a character first makes the line end
  EXPECT_EQ(text(11, 1, 1), "b");
  EXPECT_EQ(cursor(), (Cursor{11, 2}));
}

TEST_F(ScreenTest, LineEndsFromTheLastTwoRowsScrollRowsOneTo49) {
  for (int row = 1; row <= 50; ++row) {
    console.locate(row, 1);
    console.print("row " + std::to_string(row));
  }
  console.color(2, 3);
  console.locate(49, 10);
  // Rows 2 to 49 move up by one and row 49 is blanked, while the cursor stays in 49 instead of
  // going on to 50.
  console.print("", Ending::kLine);
  EXPECT_EQ(text(1, 1, 5), "row 2");
  EXPECT_EQ(text(48, 1, 6), "row 49");
  EXPECT_EQ(console.row_text(49), std::string(80, ' '));
  EXPECT_EQ(console.cell(49, 1), (Cell{' ', 2, 3}));  // the new row in the current colours
  EXPECT_EQ(text(50, 1, 6), "row 50");                // the last row never scrolls
  EXPECT_EQ(cursor(), (Cursor{49, 1}));

  console.locate(50, 5);
  // From row 50 the same scroll happens and the cursor goes up to 49, since row 50 takes no part
  // in it.
  console.print("", Ending::kLine);
  EXPECT_EQ(text(1, 1, 5), "row 3");
  EXPECT_EQ(text(50, 1, 6), "row 50");
  EXPECT_EQ(cursor(), (Cursor{49, 1}));
}

TEST_F(ScreenTest, ControlCodesActInsteadOfShowing) {
  console.locate(20, 3);
  // The literal is split because a hexadecimal escape takes every hex digit after it, and the `b`
  // would become part of the code.
  console.print("a\x07" "b");
  EXPECT_EQ(text(20, 3, 4), "ab");
  EXPECT_EQ(console.take_bells(), 1);

  console.locate(20, 3);
  // From column 3 the tab goes to column 9, which makes six blanks before the `x`.
  console.print("\tx");  // a tab goes on to the next multiple of 8, plus one
  EXPECT_EQ(text(20, 3, 9), "      x");

  for (std::string_view line_end : {"\n", "\r"}) {
    console.locate(21, 5);
    console.print(line_end);
    EXPECT_EQ(cursor(), (Cursor{22, 1})) << "code " << int(line_end[0]);
  }

  console.locate(21, 5);
  console.print("\x0b");  // home
  EXPECT_EQ(cursor(), (Cursor{1, 1}));

  console.locate(30, 30);
  // The column goes from 30 to 32 and back to 31, the row from 30 to 28 and down to 29.
  console.print("\x1c\x1c\x1d\x1e\x1e\x1f");  // right, right, left, up, up, down
  EXPECT_EQ(cursor(), (Cursor{29, 31}));

  console.locate(30, 30);
  console.print("z");
  console.color(4, 2);
  console.print("\x0c");  // clear
  EXPECT_EQ(cursor(), (Cursor{1, 1}));
  EXPECT_EQ(console.cell(30, 30), (Cell{' ', 4, 2}));
}

TEST_F(ScreenTest, OtherLowCodesShowTheirGlyphs) {
  console.locate(2, 1);
  // 0x08 and 0x1B are glyphs here, not a backspace and an escape. `row_text` gives them as UTF-8,
  // one character for each column.
  console.print("\x01\x08\x1b\x7f");
  EXPECT_EQ(text(2, 1, 4), "☺◘←⌂");
}

// A number has a blank in front where a minus sign would stand, and one blank behind it.
TEST(NumberPrintForm, SixteenBitValues) {
  const std::pair<std::int16_t, const char*> cases[] = {
      {0, " 0 "}, {5, " 5 "}, {255, " 255 "}, {-1, "-1 "}, {32767, " 32767 "}, {-32768, "-32768 "}};
  for (auto [value, form] : cases) EXPECT_EQ(number_print_form(value), form) << value;
}

// A fraction has no zero before its point. Whole values show up to seven digits: 9999999 is still
// written out, and 1e7, which would need eight, goes to the exponent form.
TEST(NumberPrintForm, SinglePrecisionValues) {
  const std::pair<float, const char*> cases[] = {
      {1.0f, " 1 "}, {8.0f, " 8 "}, {-3.0f, "-3 "}, {1234567.0f, " 1234567 "},
      {9999999.0f, " 9999999 "}, {0.5f, " .5 "}, {-2.5f, "-2.5 "}, {1e7f, " 1E+07 "}};
  for (auto [value, form] : cases) EXPECT_EQ(number_print_form(value), form) << value;
}

TEST_F(ScreenTest, ColoursWithinTheirRanges) {
  console.color(31, 15);
  EXPECT_EQ(console.foreground(), 31);  // 16 and up blink
  EXPECT_EQ(console.background(), 7);   // taken mod 8
  console.color(0, 8);
  EXPECT_EQ(console.background(), 0);
  for (auto [fg, bg] : {std::pair{-1, 0}, {32, 0}, {0, -1}, {0, 16}}) {
    EXPECT_THROW(console.color(fg, bg), RuntimeError) << fg << " on " << bg;
  }
  // The 0 is from `color(0, 8)` above; the refused -1 and 32 left it alone.
  EXPECT_EQ(console.foreground(), 0);  // a refused colour changes nothing
}

TEST_F(ScreenTest, LocateWithinTheScreenOnly) {
  console.locate(50, 80);
  console.locate(1, 1);
  for (auto [row, column] : {std::pair{0, 1}, {51, 1}, {1, 0}, {1, 81}}) {
    // Caught by hand, not with `EXPECT_THROW`, because the error's code is checked as well as its
    // type.
    try {
      console.locate(row, column);
      ADD_FAILURE() << row << ", " << column << " was accepted";
    } catch (const RuntimeError& error) {
      EXPECT_EQ(error.code(), ErrorCode::kIllegalFunctionCall);
    }
  }
  EXPECT_EQ(cursor(), (Cursor{1, 1}));
}

TEST_F(ScreenTest, ClearFillsEveryCellInTheCurrentColours) {
  console.locate(40, 40);
  console.print("abc");
  console.color(10, 1);
  console.cls();
  EXPECT_EQ(cursor(), (Cursor{1, 1}));
  // `ASSERT_EQ` stops at the first wrong cell, where `EXPECT_EQ` could report 4000.
  for (const Cell& cell : console.cells()) ASSERT_EQ(cell, (Cell{' ', 10, 1}));
}

TEST(TextConsole, ANewScreenSizeBlanksTheScreen) {
  TextConsole console;
  console.set_screen_size();
  EXPECT_TRUE(console.full_screen());
  EXPECT_EQ(console.row(), 1);
  EXPECT_EQ(console.column(), 1);
  for (const Cell& cell : console.cells()) ASSERT_EQ(cell, (Cell{' ', 7, 0}));
}

TEST(TextConsole, LineModePrintsPlainTextWithTheSameRules) {
  TextConsole console;
  console.print("", Ending::kLine);
  // Columns are counted in characters, not in UTF-8 bytes: the word takes 5, so the zone move adds
  // 9 blanks to reach column 15. The literal is split so that the `e` is not read as part of the
  // hexadecimal escape.
  console.print("Gr\x94\xE1" "e", Ending::kZone);
  console.print("x", Ending::kLine);
  // Line mode wraps at 80 columns as well: 80 characters, a line end, then the other 5.
  console.print(std::string(85, 'y'), Ending::kLine);
  EXPECT_EQ(console.take_line_output(),
            "\nGröße" + std::string(9, ' ') + "x\n" + std::string(80, 'y') + "\n" + "yyyyy\n");
  // Taking the output also empties it, so a second call returns nothing.
  EXPECT_EQ(console.take_line_output(), "");
}

}  // namespace
}  // namespace kistwart
