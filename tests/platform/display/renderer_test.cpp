#include "platform/display/renderer.h"

#include <gtest/gtest.h>

#include <optional>
#include <regex>

#include "support/frames.h"

namespace kistwart {
namespace {

using testing::cell_at;
using testing::escaped;
using testing::filled_frame;

// Dots in the list's colours: a frame whose every cell shows its foreground.
constexpr Cell kDot{'.', 7, 1};

// The cells' glyphs alone: no control sequence, no line end.
std::string glyphs_of(const std::string& bytes) {
  // Strips only sequences that begin with ESC and a bracket, plus CR and LF. Any other control
  // byte stays in the result and makes a comparison with plain glyphs fail.
  return std::regex_replace(bytes, std::regex("\x1b\\[[0-9;]*[A-Za-z]|\r|\n"), "");
}

// Counts matches that do not overlap, as the search goes on behind each match. `part` must not be
// empty: an empty one is found at the same place again and the loop would not end.
std::size_t count_of(const std::string& bytes, const std::string& part) {
  std::size_t count = 0;
  for (std::size_t at = bytes.find(part); at != std::string::npos; at = bytes.find(part, at + part.size())) ++count;
  return count;
}

// The renderer lives as long as one test, so what an earlier `render` drew is what the next one
// compares with. Each call returns its own bytes only.
class RendererTest : public ::testing::Test {
 protected:
  std::string render(const TextConsole::Cells& frame) {
    std::string out;
    renderer.render(frame, out);
    return out;
  }
  Renderer renderer{ColorMode::kTrueColor};
};

TEST_F(RendererTest, TheFirstDrawingSendsEveryCellAndTheNextNothing) {
  TextConsole::Cells frame = filled_frame(kDot);
  std::string first = render(frame);
  EXPECT_TRUE(first.starts_with("\x1b[H\x1b[0;38;2;170;170;170m\x1b[48;2;0;0;170m")) << escaped(first.substr(0, 60));
  // 4000 cells, and a line end to each of the 49 rows after the first.
  EXPECT_EQ(glyphs_of(first), std::string(4000, '.'));
  // Row 50 gets no line end, which on a terminal of 50 rows would scroll the picture up.
  EXPECT_EQ(count_of(first, "\r\n"), 49u) << escaped(first);
  EXPECT_EQ(render(frame), "");
}

TEST_F(RendererTest, OnlyChangedCellsAreSent) {
  TextConsole::Cells frame = filled_frame(kDot);
  render(frame);
  cell_at(frame, 15, 38) = Cell{'X', 7, 1};
  EXPECT_EQ(escaped(render(frame)), escaped("\x1b[15;38HX"));
  // The next cell on, then one a few columns on: the cursor is where the last one left it.
  cell_at(frame, 15, 39) = Cell{'Y', 7, 1};
  cell_at(frame, 15, 45) = Cell{'Z', 7, 1};
  // After the X in column 38 the cursor stands in 39, so the Y needs no move. It then stands in
  // 40, and 5 forward reaches 45: four bytes instead of five dots.
  EXPECT_EQ(escaped(render(frame)), escaped("Y\x1b[5CZ"));
}

TEST_F(RendererTest, OnlyTheChangedColourIsSent) {
  TextConsole::Cells frame = filled_frame(kDot);
  render(frame);
  for (int column = 1; column <= 27; ++column) cell_at(frame, 5, column).bg = 4;
  std::string out = render(frame);
  // The foreground stays 7 and is not repeated, and the new background is sent once for all 27
  // cells.
  EXPECT_EQ(escaped(out), escaped("\x1b[5H\x1b[48;2;170;0;0m" + std::string(27, '.')));
}

// VGA and ANSI swap the red and blue bits, so 1 and 4 change places, as do 3 and 6, while 0, 2, 5
// and 7 stay. Bright colours swap the same way on top of 90: 9 is bright 1, hence 94. 30 is 16 +
// 14, which is blink and 93.
TEST(Renderer, SixteenColoursFollowTheAnsiOrder) {
  const struct {
    Cell cell;
    const char* sgr;
  } cases[] = {
      {{'a', 1, 4}, "\x1b[0;34;41m"},   // VGA blue is ANSI 4, VGA red ANSI 1
      {{'a', 6, 3}, "\x1b[0;33;46m"},   // brown is ANSI 3, cyan ANSI 6
      {{'a', 9, 0}, "\x1b[0;94;40m"},   // the bright ones as 90-97
      {{'a', 14, 7}, "\x1b[0;93;47m"},
      {{'a', 30, 1}, "\x1b[0;5;93;44m"},  // 16 and up blink
  };
  for (const auto& c : cases) {
    Renderer renderer(ColorMode::kAnsi16);
    // With a size of one cell the output is a single move, one colour sequence and one glyph.
    renderer.set_size(1, 1);
    std::string out;
    renderer.render(filled_frame(c.cell), out);
    EXPECT_EQ(escaped(out), escaped(std::string("\x1b[H") + c.sgr + "a"));
  }
}

// A 24-bit colour takes five parameters, so two of them make exactly 10 and fit in one sequence.
// The reset of a first drawing makes 11 and blink 12, and a change of blink with both colours
// makes 11; these are split before the background.
TEST(Renderer, NoColourSequenceCarriesMoreThanTenParameters) {
  // Foreground and background go as two sequences where one would carry 11 or 12.
  const struct {
    const char* name;
    std::optional<Cell> before;  // none: the first drawing
    Cell after;
    const char* sgr;
  } cases[] = {
      {.name = "first drawing",
       .before = std::nullopt,
       .after = {'a', 7, 1},
       .sgr = "\x1b[0;38;2;170;170;170m\x1b[48;2;0;0;170m"},
      {.name = "first drawing, blinking",
       .before = std::nullopt,
       .after = {'a', 23, 1},
       .sgr = "\x1b[0;5;38;2;170;170;170m\x1b[48;2;0;0;170m"},
      {.name = "both colours change",
       .before = Cell{'a', 7, 1},
       .after = {'a', 14, 4},
       .sgr = "\x1b[38;2;255;255;85;48;2;170;0;0m"},
      {.name = "both colours and blink change",
       .before = Cell{'a', 7, 1},
       .after = {'a', 30, 4},
       .sgr = "\x1b[5;38;2;255;255;85m\x1b[48;2;170;0;0m"},
      {.name = "both colours change, blink ends",
       .before = Cell{'a', 30, 1},
       .after = {'a', 7, 4},
       .sgr = "\x1b[25;38;2;170;170;170m\x1b[48;2;170;0;0m"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Renderer renderer(ColorMode::kTrueColor);
    renderer.set_size(1, 1);
    std::string out;
    if (c.before) {
      renderer.render(filled_frame(*c.before), out);
      out.clear();
    }
    renderer.render(filled_frame(c.after), out);
    // The first drawing places the cursor; after it, the row is known and a CR reaches column 1.
    EXPECT_EQ(escaped(out), escaped(std::string(c.before ? "\r" : "\x1b[H") + c.sgr + "a"));
  }
}

TEST(Renderer, ColoursAre24BitWhereAdvertisedExceptInsideGnuScreen) {
  const struct {
    const char* colorterm;
    const char* sty;
    ColorMode mode;
  } cases[] = {
      {"truecolor", nullptr, ColorMode::kTrueColor}, {"24bit", nullptr, ColorMode::kTrueColor},
      {"truecolor", "", ColorMode::kTrueColor},      {nullptr, nullptr, ColorMode::kAnsi16},
      {"yes", nullptr, ColorMode::kAnsi16},          {"truecolor", "4242.pts-1.host", ColorMode::kAnsi16},
      {"24bit", "4242.pts-1.host", ColorMode::kAnsi16},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(color_mode_from_env(c.colorterm, names_gnu_screen(c.sty)), c.mode)
        << "COLORTERM " << (c.colorterm ? c.colorterm : "unset") << ", STY " << (c.sty ? c.sty : "unset");
  }
}

TEST_F(RendererTest, BlinkIsSwitchedOnAndOff) {
  TextConsole::Cells frame = filled_frame(kDot);
  render(frame);
  // 23 is 7 with blink added, so the colour itself is unchanged and only the blink is sent.
  cell_at(frame, 1, 1).fg = 23;
  EXPECT_EQ(escaped(render(frame)), escaped("\x1b[H\x1b[5m."));
  cell_at(frame, 1, 1).fg = 7;
  EXPECT_EQ(escaped(render(frame)), escaped("\r\x1b[25m."));
}

TEST_F(RendererTest, NoCellReachesTheTerminalAsAControlCode) {
  TextConsole::Cells frame = filled_frame(kDot);
  // Spreads the 256 codes over rows 1 to 4, 80 to a row; code 255 lands in row 4, column 16.
  for (int b = 0; b < 256; ++b) cell_at(frame, 1 + b / 80, 1 + b % 80).ch = static_cast<std::uint8_t>(b);
  std::string out = glyphs_of(render(frame));
  // The bytes must be unsigned: those of multi-byte UTF-8 glyphs are 0x80 and above, and as
  // negative values they would fail the comparison with 0x20.
  for (unsigned char c : out) ASSERT_TRUE(c >= 0x20 && c != 0x7F) << "control byte " << int(c);
  EXPECT_NE(out.find("←"), std::string::npos);  // 0x1B shows as its glyph
}

TEST_F(RendererTest, ASmallerTerminalGetsWhatFits) {
  renderer.set_size(24, 60);
  TextConsole::Cells frame = filled_frame(Cell{'x', 7, 1});
  std::string out = render(frame);
  EXPECT_EQ(glyphs_of(out), std::string(24 * 60, 'x'));
  // No cell blinks here, so `\x1b[25` could only be the start of a move to row 25, beyond the 24
  // rows.
  EXPECT_EQ(out.find("\x1b[25"), std::string::npos);
}

TEST_F(RendererTest, InvalidateRepaintsEverything) {
  TextConsole::Cells frame = filled_frame(kDot);
  std::string first = render(frame);
  renderer.invalidate();
  // The repaint has to repeat the opening position and colour reset as well, since cursor and
  // colours are no longer known either.
  EXPECT_EQ(render(frame), first);
}

// `update` takes the frame into the front buffer as it reports, so each call is measured against
// the one before. The rectangle is top, left, bottom, right, all inclusive: changes at (7, 2) and
// (3, 10) give 3, 2, 7, 10, although neither cell is a corner of it.
TEST(CellRenderer, TellsTheSmallestRectangleOfChangedCells) {
  Renderer renderer(ColorMode::kTrueColor);
  TextConsole::Cells frame = filled_frame(Cell{' ', 7, 1});
  EXPECT_EQ(renderer.update(frame), (CellRectangle{1, 1, 50, 80})) << "nothing is known yet";
  EXPECT_TRUE(renderer.update(frame).empty());
  cell_at(frame, 7, 2).ch = 'a';
  cell_at(frame, 3, 10).bg = 4;
  EXPECT_EQ(renderer.update(frame), (CellRectangle{3, 2, 7, 10}));
  EXPECT_TRUE(renderer.update(frame).empty()) << "the front buffer took the frame";
  renderer.set_size(24, 60);
  EXPECT_EQ(renderer.update(frame), (CellRectangle{1, 1, 24, 60})) << "a new size is drawn anew, what fits";
  cell_at(frame, 30, 5).ch = 'b';
  cell_at(frame, 5, 70).ch = 'c';
  EXPECT_TRUE(renderer.update(frame).empty()) << "cells beyond the window";
}

// The background is the high hexadecimal digit and the foreground without its blink the low one:
// 14 on 4 is 0x4E, and 23 on 1 is 0x17, just as 7 on 1 is.
TEST(CellRenderer, TheVgaAttributeHasNoBlink) {
  const struct {
    Cell cell;
    std::uint16_t attribute;
  } cases[] = {
      {{'a', 7, 1}, 0x17}, {{'a', 14, 4}, 0x4E}, {{'a', 23, 1}, 0x17}, {{'a', 15, 7}, 0x7F}, {{'a', 0, 0}, 0x00},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(vga_attribute(c.cell), c.attribute) << int(c.cell.fg) << " on " << int(c.cell.bg);
  }
}

TEST(PointerOverlay, InvertsTheCellsColoursWithoutBlink) {
  TextConsole::Cells frame = filled_frame(Cell{'>', 23, 1});
  draw_pointer(frame, 15, 38);
  // The foreground 23 loses its blink and is 7, then both colours turn into their complement
  // within 7: 7 becomes 0 and 1 becomes 6. The glyph stays.
  EXPECT_EQ(cell_at(frame, 15, 38), (Cell{'>', 0, 6}));
  EXPECT_EQ(cell_at(frame, 15, 37), (Cell{'>', 23, 1}));
  draw_pointer(frame, 51, 1);  // off the screen: nothing
  draw_pointer(frame, 0, 0);
}

}  // namespace
}  // namespace kistwart
