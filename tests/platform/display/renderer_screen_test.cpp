// Whatever bytes the renderer chooses, the terminal shows the frame: a terminal interpreter
// takes them in every combination of capabilities, colour modes and terminals.

#include "platform/display/renderer.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "support/frames.h"
#include "support/terminal_interpreter.h"

namespace kistwart {
namespace {

using testing::cell_at;
using testing::escaped;
using testing::filled_frame;
using testing::TerminalInterpreter;

void put(TextConsole::Cells& frame, int row, int column, std::string_view text, int fg, int bg) {
  for (std::size_t k = 0; k < text.size(); ++k) {
    cell_at(frame, row, column + static_cast<int>(k)) =
        Cell{static_cast<std::uint8_t>(text[k]), static_cast<std::uint8_t>(fg), static_cast<std::uint8_t>(bg)};
  }
}

// A screen like the stores list: names padded with underscores, some with umlauts, counts and
// arrows, a button bar and a status line in colours of their own.
TextConsole::Cells list_frame() {
  TextConsole::Cells frame = filled_frame(Cell{' ', 7, 1});
  put(frame, 1, 3, "Base Name:Rhein-Main", 7, 1);
  const std::string names[] = {"Pistole", "Gesch\x81tz", "Bet\x84ubungsbombe", "Toter \x8E" "therer", "UNKNOWN."};
  for (int row = 3; row <= 46; ++row) {
    for (int half = 0; half < 2; ++half) {
      std::string name = names[static_cast<std::size_t>(row + half) % std::size(names)];
      name.resize(27, '_');
      const std::string line = name + " :  " + std::to_string((row * 7 + half) % 130) + "   ";
      put(frame, row, 1 + half * 40, line.substr(0, 36) + "<<>>", 7, 1);
    }
  }
  for (int column = 1; column <= 80; ++column) cell_at(frame, 48, column).bg = 4;
  put(frame, 48, 7, "Page Up", 11, 4);
  put(frame, 48, 67, "QUIT/EXIT", 11, 4);
  for (int column = 1; column <= 80; ++column) cell_at(frame, 50, column) = Cell{' ', 0, 3};
  put(frame, 50, 2, "GAME_1/BASE.DAT   base 1 of 8   unchanged", 0, 3);
  return frame;
}

// A few cells of it changed, as one pass changes them: a mark, a count, the status line.
TextConsole::Cells changed_frame() {
  TextConsole::Cells frame = list_frame();
  for (int column = 1; column <= 27; ++column) cell_at(frame, 10, column).bg = 4;
  put(frame, 20, 33, "9", 7, 1);
  put(frame, 50, 34, "changed, not saved", 0, 3);
  return frame;
}

// Every glyph, blinking cells and blanks, in colours the list does not use.
TextConsole::Cells glyph_frame() {
  TextConsole::Cells frame = changed_frame();
  for (int b = 0; b < 256; ++b) {
    cell_at(frame, 30 + b / 80, 1 + b % 80) = Cell{static_cast<std::uint8_t>(b), static_cast<std::uint8_t>(b % 16),
                                                   static_cast<std::uint8_t>(b / 16 % 8)};
  }
  put(frame, 35, 5, "blink  blink", 28, 1);
  put(frame, 36, 1, std::string(80, ' '), 21, 5);
  put(frame, 37, 1, std::string(40, '\xCD'), 14, 1);  // a long run of a wide glyph
  // A single-line box with text in it and a double-line one: the line-drawing set draws the first.
  put(frame, 38, 10, "\xDA" + std::string(20, '\xC4') + "\xC2\xBF", 15, 1);
  put(frame, 39, 10, "\xB3 Page Up  _ keys~ \xB3\xB3", 15, 1);
  put(frame, 40, 10, "\xC3\xC4\xC5\xB4\xC0\xC1\xD9 \xC9\xCD\xBB x", 15, 1);
  return frame;
}

struct Combination {
  TerminalCapabilities capabilities;
  ColorMode mode;
  TerminalInterpreter::Settings terminal;

  std::string name() const {
    const char* ends[] = {"no line end", "CR LF", "LF"};
    return std::string(capabilities.background_erase ? "bce" : "no bce") + (capabilities.repeat ? ", rep, " : ", no rep, ") +
           (capabilities.line_drawing ? "line drawing, " : "") +
           ends[static_cast<int>(capabilities.line_end)] + (mode == ColorMode::kTrueColor ? ", 24-bit" : ", 16 colours") +
           (terminal.newline_returns ? ", LF returns" : "") + (terminal.wide_glyphs ? ", wide glyphs" : "") + ", " +
           std::to_string(terminal.columns) + "x" + std::to_string(terminal.rows);
  }
};

std::vector<Combination> every_combination() {
  std::vector<Combination> all;
  const int sizes[][2] = {{50, 80}, {60, 100}, {24, 60}};
  for (bool erase : {false, true}) {
    for (bool repeat : {false, true}) {
      for (bool line_drawing : {false, true}) {
        for (LineEnd end : {LineEnd::kNone, LineEnd::kCarriageReturnLineFeed, LineEnd::kLineFeed}) {
          for (ColorMode mode : {ColorMode::kAnsi16, ColorMode::kTrueColor}) {
            for (bool returns : {false, true}) {
              // LF alone is chosen only where the output processing adds the CR.
              if (end == LineEnd::kLineFeed && !returns) continue;
              for (bool wide : {false, true}) {
                for (const auto& size : sizes) {
                  TerminalInterpreter::Settings terminal{.rows = size[0], .columns = size[1], .background_erase = erase,
                                                         .newline_returns = returns, .wide_glyphs = wide};
                  all.push_back({{erase, repeat, end, line_drawing}, mode, terminal});
                }
              }
            }
          }
        }
      }
    }
  }
  return all;
}

TEST(RendererScreen, TheTerminalShowsEveryFrameInEveryCombination) {
  const struct {
    const char* name;
    TextConsole::Cells frame;
    bool repaint;  // drawn anew, as after a stop: nothing known
  } steps[] = {
      {"the first drawing", list_frame(), false},
      {"a change", changed_frame(), false},
      {"glyphs and blinks", glyph_frame(), false},
      {"a full repaint", glyph_frame(), true},
      {"back to the list", list_frame(), false},
  };
  for (const Combination& combination : every_combination()) {
    SCOPED_TRACE(combination.name());
    Renderer renderer(combination.mode, combination.capabilities);
    renderer.set_size(combination.terminal.rows, combination.terminal.columns);
    TerminalInterpreter terminal(combination.terminal);
    for (const auto& step : steps) {
      SCOPED_TRACE(step.name);
      if (step.repaint) renderer.invalidate();
      std::string out;
      renderer.render(step.frame, out);
      terminal.apply(out);
      ASSERT_EQ(terminal.fault(), "") << escaped(out);
      ASSERT_EQ(terminal.differences(step.frame), "");
      ASSERT_FALSE(terminal.line_drawing()) << "a frame leaves the terminal in ASCII";
    }
  }
}

// Frames of few glyphs and colours, changed at random in stretches, so that runs, erases over
// unchanged cells, box glyphs beside text and every cursor move meet: the search's every choice
// must still show the frame. A fixed seed: the same frames every run.
TEST(RendererScreen, RandomFramesShowAsTheyAre) {
  const std::uint8_t glyphs[] = {' ', ' ', '_', 'a', 'Q', 0x00, 0x84, 0xB3, 0xC4, 0xDA, 0xCD};
  const Cell looks[] = {{' ', 7, 1}, {' ', 14, 1}, {' ', 7, 4}, {' ', 0, 3}, {' ', 23, 1}};
  std::mt19937 random(7);
  auto pick = [&random](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
  for (const Combination& combination : every_combination()) {
    // Each capability, with and without line ends and on a larger terminal: enough to meet every form.
    const bool plain_end = combination.capabilities.line_end == LineEnd::kNone && !combination.terminal.newline_returns;
    const bool lf_end = combination.capabilities.line_end == LineEnd::kLineFeed;
    if (combination.terminal.wide_glyphs || combination.mode == ColorMode::kTrueColor || (!plain_end && !lf_end) ||
        combination.terminal.rows < TextConsole::kRows) {
      continue;
    }
    SCOPED_TRACE(combination.name());
    Renderer renderer(combination.mode, combination.capabilities);
    renderer.set_size(combination.terminal.rows, combination.terminal.columns);
    TerminalInterpreter terminal(combination.terminal);
    TextConsole::Cells frame = filled_frame(looks[0]);
    for (int step = 0; step < 8; ++step) {
      for (int stretch = 0; stretch < 30; ++stretch) {
        const int row = 1 + pick(TextConsole::kRows);
        const int first = 1 + pick(TextConsole::kColumns);
        const int last = std::min(TextConsole::kColumns, first + pick(30));
        Cell cell = looks[pick(std::size(looks))];
        for (int column = first; column <= last; ++column) {
          if (pick(4) == 0 || column == first) cell.ch = glyphs[pick(std::size(glyphs))];
          cell_at(frame, row, column) = cell;
        }
      }
      std::string out;
      renderer.render(frame, out);
      terminal.apply(out);
      ASSERT_EQ(terminal.fault(), "") << "step " << step << ": " << escaped(out);
      ASSERT_EQ(terminal.differences(frame), "") << "step " << step << ": " << escaped(out);
      ASSERT_FALSE(terminal.line_drawing());
    }
  }
}

TEST(RendererScreen, TheInterpreterCatchesAMisplacedCell) {
  // The test above proves something only if a wrong byte shows: a cell one column off does.
  Renderer renderer(ColorMode::kAnsi16);
  TerminalInterpreter terminal({});
  const TextConsole::Cells frame = list_frame();
  std::string out;
  renderer.render(frame, out);
  terminal.apply(out);
  ASSERT_EQ(terminal.differences(frame), "");
  terminal.apply("\x1b[0;37;44m\x1b[3;2HX");
  EXPECT_EQ(terminal.differences(frame), "row 3, column 2: 'X' AAAAAA on 0000AA, not 'o' AAAAAA on 0000AA\n");
}

}  // namespace
}  // namespace kistwart
