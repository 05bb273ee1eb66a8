// The renderer's bytes where the terminal's capabilities allow fewer: the cheapest cursor move,
// blanks left to a background-colour erase, runs sent with REP, blanks without a foreground.

#include "platform/display/renderer.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "support/frames.h"

namespace kistwart {
namespace {

using testing::cell_at;
using testing::escaped;
using testing::filled_frame;

// Dots show their foreground, so no cell can be left to an erase or drawn without a foreground
// colour.
constexpr Cell kDot{'.', 7, 1};
constexpr Cell kBlank{' ', 7, 1};
constexpr std::uint8_t kUmlaut = 0x84;  // ä: a glyph that may take two columns

constexpr TerminalCapabilities kLineFeed{.line_end = LineEnd::kLineFeed};
constexpr TerminalCapabilities kCarriageReturnLineFeed{.line_end = LineEnd::kCarriageReturnLineFeed};
constexpr TerminalCapabilities kNoLineEnd{.line_end = LineEnd::kNone};
constexpr TerminalCapabilities kRepeat{.repeat = true};
constexpr TerminalCapabilities kErase{.background_erase = true};
constexpr TerminalCapabilities kLineDrawing{.repeat = true, .line_drawing = true};

// The bytes that bring the terminal from `before` to `after`, once it shows `before`.
std::string bytes_between(Renderer& renderer, const TextConsole::Cells& before, const TextConsole::Cells& after) {
  // The first `render` makes the renderer's front buffer equal to `before`, and clearing `out`
  // drops those bytes, so only the difference is returned. A renderer that already shows `before`
  // sends nothing in that step, which lets a test call this repeatedly on one renderer.
  std::string out;
  renderer.render(before, out);
  out.clear();
  renderer.render(after, out);
  return out;
}

TEST(RendererMoves, EachJumpTakesTheShortestMoveThatLands) {
  // Dots everywhere; `from` is drawn first and leaves the cursor after it, then `to` changes.
  const struct {
    const char* name;
    TerminalCapabilities capabilities;
    // Drawing `from` leaves the cursor one column after it, and the moves count from there: from
    // column 10 it stands in 11, so column 20 is 9 forward, and from column 40 it stands in 41, so
    // column 38 is 3 back.
    int from_row, from_column;
    // After a glyph that may take one or two columns the cursor's column is uncertain, though its
    // row is not. Relative moves would then land wrongly, so only an absolute column or a CR is
    // expected.
    std::uint8_t from_glyph;
    int to_row, to_column;
    // The choice goes by length. Three unchanged dots cost 3 bytes where `\x1b[3C` costs 4, but
    // nine dots cost more than `\x1b[9C`. Two LFs and two dots likewise beat the 6 bytes of
    // `\x1b[7;3H`.
    const char* bytes;
  } cases[] = {
      {.name = "the next cell: no move", .capabilities = kLineFeed,
       .from_row = 5, .from_column = 10, .from_glyph = 'a', .to_row = 5, .to_column = 11, .bytes = "b"},
      {.name = "a few cells on: sent again", .capabilities = kLineFeed,
       .from_row = 5, .from_column = 10, .from_glyph = 'a', .to_row = 5, .to_column = 14, .bytes = "...b"},
      {.name = "further on: forward", .capabilities = kLineFeed,
       .from_row = 5, .from_column = 10, .from_glyph = 'a', .to_row = 5, .to_column = 20, .bytes = "\x1b[9Cb"},
      {.name = "back: backward", .capabilities = kLineFeed,
       .from_row = 5, .from_column = 40, .from_glyph = 'a', .to_row = 5, .to_column = 38, .bytes = "\x1b[3Db"},
      {.name = "after a wide glyph: the column alone", .capabilities = kLineFeed,
       .from_row = 5, .from_column = 10, .from_glyph = kUmlaut, .to_row = 5, .to_column = 11, .bytes = "\x1b[11Gb"},
      {.name = "the row's start: CR", .capabilities = kLineFeed,
       .from_row = 5, .from_column = 10, .from_glyph = kUmlaut, .to_row = 5, .to_column = 1, .bytes = "\rb"},
      {.name = "the next row's start: LF", .capabilities = kLineFeed,
       .from_row = 5, .from_column = 10, .from_glyph = 'a', .to_row = 6, .to_column = 1, .bytes = "\nb"},
      {.name = "the next row's start: CR LF", .capabilities = kCarriageReturnLineFeed,
       .from_row = 5, .from_column = 10, .from_glyph = 'a', .to_row = 6, .to_column = 1, .bytes = "\r\nb"},
      {.name = "the next row's start without line ends", .capabilities = kNoLineEnd,
       .from_row = 5, .from_column = 10, .from_glyph = 'a', .to_row = 6, .to_column = 1, .bytes = "\x1b[6Hb"},
      {.name = "two rows down, a few columns in", .capabilities = kLineFeed,
       .from_row = 5, .from_column = 10, .from_glyph = 'a', .to_row = 7, .to_column = 3, .bytes = "\n\n..b"},
      {.name = "straight down", .capabilities = kLineFeed,
       .from_row = 5, .from_column = 10, .from_glyph = 'a', .to_row = 7, .to_column = 11, .bytes = "\x1b[2Bb"},
      {.name = "straight up", .capabilities = kLineFeed,
       .from_row = 20, .from_column = 10, .from_glyph = 'a', .to_row = 18, .to_column = 11, .bytes = "\x1b[2Ab"},
      {.name = "far: a full position", .capabilities = kLineFeed,
       .from_row = 5, .from_column = 10, .from_glyph = 'a', .to_row = 40, .to_column = 60, .bytes = "\x1b[40;60Hb"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Renderer renderer(ColorMode::kAnsi16, c.capabilities);
    TextConsole::Cells frame = filled_frame(kDot);
    std::string out;
    renderer.render(frame, out);
    // This cell is changed after the first drawing and left unsent: `bytes_between` sends it as
    // part of `before`, which is what puts the cursor behind it.
    cell_at(frame, c.from_row, c.from_column).ch = c.from_glyph;
    TextConsole::Cells after = frame;
    cell_at(after, c.to_row, c.to_column).ch = 'b';
    EXPECT_EQ(escaped(bytes_between(renderer, frame, after)), escaped(c.bytes));
  }
}

TEST(RendererRepeat, RunsOfSixOrMoreGoAsRepWhereTheTerminalHasIt) {
  const struct {
    const char* name;
    TerminalCapabilities capabilities;
    // Six is where REP starts to pay: `_\x1b[5b` is 5 bytes for six glyphs, while five glyphs
    // would need the same 5 bytes either way. The count in the sequence is the run less one, since
    // the first glyph is sent itself: 80 gives 79.
    int run;
    std::uint8_t glyph;
    const char* bytes;  // after the move to the run's start
  } cases[] = {
      {"five: as they are", kRepeat, 5, '_', "_____"},
      {"six: REP", kRepeat, 6, '_', "_\x1b[5b"},
      {"to the row's end", kRepeat, 80, '_', "_\x1b[79b"},
      {"without rep: as they are", {}, 6, '_', "______"},
      {"wide glyphs: each placed", kRepeat, 6, kUmlaut,
       "ä\x1b[2Gä\x1b[3Gä\x1b[4Gä\x1b[5Gä\x1b[6Gä"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Renderer renderer(ColorMode::kAnsi16, c.capabilities);
    const TextConsole::Cells before = filled_frame(kDot);
    TextConsole::Cells after = before;
    for (int column = 1; column <= c.run; ++column) cell_at(after, 5, column).ch = c.glyph;
    // The run starts in column 1, which the position sequence may omit, so `\x1b[5H` is enough to
    // reach it.
    EXPECT_EQ(escaped(bytes_between(renderer, before, after)), escaped(std::string("\x1b[5H") + c.bytes));
  }
}

TEST(RendererRepeat, ARunEndsAtACellOfOtherColoursOrOneUnchanged) {
  Renderer renderer(ColorMode::kAnsi16, kRepeat);
  const TextConsole::Cells before = filled_frame(kDot);
  TextConsole::Cells after = before;
  for (int column = 1; column <= 20; ++column) cell_at(after, 5, column).ch = '_';
  cell_at(after, 5, 7).fg = 14;    // a run of six before it, one of five after it
  cell_at(after, 5, 13).ch = '.';  // as before: sent again only to pass over it
  // Columns 1 to 6 go as REP, and column 7 in its own colour ends the run. Columns 8 to 12 are
  // five, too few for REP. The dot in 13 is cheaper to send again than to jump over, and the seven
  // cells from 14 to 20 go as one glyph and six repeats.
  EXPECT_EQ(escaped(bytes_between(renderer, before, after)),
            escaped("\x1b[5H_\x1b[5b\x1b[93m_\x1b[37m_____._\x1b[6b"));
}

TEST(RendererErase, TheFirstDrawingClearsInTheCommonBackgroundAndSkipsItsBlanks) {
  TextConsole::Cells frame = filled_frame(kBlank);
  for (int column = 1; column <= 80; ++column) cell_at(frame, 48, column).bg = 4;
  cell_at(frame, 3, 1).ch = 'a';
  Renderer renderer(ColorMode::kAnsi16, kErase);
  std::string out;
  renderer.render(frame, out);
  // The clear's colours are the first drawn cell's as well; a row of blanks is one erase.
  EXPECT_EQ(escaped(out), escaped("\x1b[0;37;44m\x1b[2J\x1b[3Ha\x1b[48H\x1b[41m\x1b[K"));
  out.clear();
  renderer.render(frame, out);
  EXPECT_EQ(out, "") << "the front buffer knows the cleared cells";
  renderer.invalidate();
  renderer.render(frame, out);
  EXPECT_TRUE(out.starts_with("\x1b[0;37;44m\x1b[2J")) << "a full repaint clears again: " << escaped(out);
}

TEST(RendererErase, NoClearWithoutTheCapabilityOrOnALargerTerminal) {
  const TextConsole::Cells frame = filled_frame(kBlank);
  const struct {
    const char* name;
    TerminalCapabilities capabilities;
    int rows, columns;
  } cases[] = {{"without bce", {}, 50, 80}, {"larger than the frame", kErase, 60, 100}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Renderer renderer(ColorMode::kAnsi16, c.capabilities);
    renderer.set_size(c.rows, c.columns);
    std::string out;
    renderer.render(frame, out);
    EXPECT_EQ(out.find("\x1b[2J"), std::string::npos);
    EXPECT_EQ(out.find("\x1b[K"), std::string::npos) << "an erase to the row's end would colour cells beyond the frame";
    if (!c.capabilities.background_erase) {
      EXPECT_EQ(std::count(out.begin(), out.end(), ' '), 4000);
    }
  }
}

TEST(RendererBlanks, ABlankSendsItsBackgroundOnly) {
  Renderer renderer(ColorMode::kAnsi16);
  const TextConsole::Cells before = filled_frame(kDot);
  TextConsole::Cells after = before;
  cell_at(after, 5, 10) = Cell{' ', 14, 1};  // the current background: no colour at all
  cell_at(after, 5, 11) = Cell{' ', 14, 4};  // another: that background alone
  cell_at(after, 7, 10) = Cell{' ', 7, 3};   // with a glyph after it in the same background:
  cell_at(after, 7, 11) = Cell{'x', 14, 3};  // that glyph's foreground too, in one sequence
  // The terminal's foreground is still 7 when row 7 is reached, although both blanks in row 5 have
  // 14: theirs was never sent. So 93 has to come before the `x`, and it goes together with the
  // blank's background.
  EXPECT_EQ(escaped(bytes_between(renderer, before, after)),
            escaped("\x1b[5;10H \x1b[41m \x1b[7;10H\x1b[93;46m x"));
  TextConsole::Cells recoloured = after;
  cell_at(recoloured, 5, 10).fg = 2;  // a blank's foreground shows nowhere
  // `after` is on the screen already, so its drawing sends nothing, and the new foreground of a
  // blank must not count as a change either.
  EXPECT_EQ(escaped(bytes_between(renderer, after, recoloured)), "");
}

TEST(RendererForms, EachRunGoesInItsCheapestForm) {
  // Dots everywhere, in the list's colours; then row 5 changes from column `from` on to `cells`.
  // CP437's box glyphs: ┌ ─ ┐ │.
  const std::string corner = "\xDA", line = "\xC4", end = "\xBF", side = "\xB3";
  const struct {
    const char* name;
    TerminalCapabilities capabilities;
    int from;
    std::string cells;  // CP437
    const char* bytes;
  } cases[] = {
      {"blanks to the row's end: EL", kErase, 41, std::string(40, ' '), "\x1b[5;41H\x1b[K"},
      {"blanks within the row: ECH", kErase, 21, std::string(20, ' '), "\x1b[5;21H\x1b[20X"},
      {"blanks without bce: REP", kRepeat, 21, std::string(20, ' '), "\x1b[5;21H \x1b[19b"},
      {"a box line by the line-drawing set", kLineDrawing, 1,
       corner + std::string(18, line[0]) + end, "\x1b[5H\x1b(0lq\x1b[17bk\x1b(B"},
      {"capitals and digits: the same in either set", kLineDrawing, 1, side + "A7" + side,
       "\x1b[5H\x1b(0xA7x\x1b(B"},
      {"lower case: in ASCII", kLineDrawing, 1, "a" + std::string(10, line[0]),
       "\x1b[5Ha\x1b(0q\x1b[9b\x1b(B"},
      {"without the set: each glyph placed", kRepeat, 1, corner + line + end,
       "\x1b[5H\xe2\x94\x8c\x1b[2G\xe2\x94\x80\x1b[3G\xe2\x94\x90"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Renderer renderer(ColorMode::kAnsi16, c.capabilities);
    const TextConsole::Cells before = filled_frame(kDot);
    TextConsole::Cells after = before;
    for (std::size_t k = 0; k < c.cells.size(); ++k) {
      cell_at(after, 5, c.from + static_cast<int>(k)).ch = static_cast<std::uint8_t>(c.cells[k]);
    }
    EXPECT_EQ(escaped(bytes_between(renderer, before, after)), escaped(c.bytes));
  }
}

TEST(RendererForms, ARepeatRunsOnOverCellsThatShowTheSameAlready) {
  Renderer renderer(ColorMode::kAnsi16, kRepeat);
  TextConsole::Cells before = filled_frame(kDot);
  for (int column = 10; column <= 12; ++column) cell_at(before, 5, column).ch = '_';
  TextConsole::Cells after = before;
  for (int column = 1; column <= 30; ++column) cell_at(after, 5, column).ch = '_';
  EXPECT_EQ(escaped(bytes_between(renderer, before, after)), escaped("\x1b[5H_\x1b[29b"));
}

TEST(RendererForms, ARowEndsInTheCharacterSetTheNextRowStartsWith) {
  // A box's sides around text: the right side goes in the line-drawing set, which stays on for the
  // next row's left side (the dots before it are the same in it); the last row's goes as a glyph,
  // the frame ending in ASCII.
  Renderer renderer(ColorMode::kAnsi16, kLineDrawing);
  const TextConsole::Cells before = filled_frame(kDot);
  TextConsole::Cells after = before;
  for (int row = 5; row <= 7; ++row) {
    cell_at(after, row, 3).ch = 0xB3;
    for (int column = 4; column <= 9; ++column) cell_at(after, row, column).ch = 'a';
    cell_at(after, row, 10).ch = 0xB3;
  }
  EXPECT_EQ(escaped(bytes_between(renderer, before, after)),
            escaped("\x1b[5;3H\xe2\x94\x82\x1b[4Ga\x1b[5b\x1b(0x\r\n..x\x1b(Ba\x1b[5b\x1b(0x\r\n..x\x1b(Ba\x1b[5b"
                    "\xe2\x94\x82"));
}

}  // namespace
}  // namespace kistwart
