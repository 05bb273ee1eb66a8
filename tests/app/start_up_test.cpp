#include "app/start_up.h"

#include <gtest/gtest.h>

#ifndef _WIN32
#include <sys/stat.h>
#include <unistd.h>
#endif

#include "app/invocation/command_line.h"
#include "app/entry.h"
#include "app/editor/ask_once.h"
#include "app/editor/key_map.h"
#include "app/invocation/options.h"
#include "support/child.h"
#include "support/game.h"
#include "support/rig.h"
#include "support/stores_cells.h"

namespace kistwart {
namespace {

// The fifteen lines, the last one the maintainers' address; then the options and commands, and the
// keys and clicks, each in a few lines, as the options and the key map tell them.
std::string help_text() {
  std::string text =
      "\nHow to Use:\n\n1. Go to your UFO Directory, the one that holds GAME_1 to GAME_10\n\n"
      "2. Start kistwart with the Savegame Number\n\nExample:   kistwart 1\n           kistwart 2 --names en\n\n"
      "Remember: use SAVE Base! A step or a leave with changes asks first.\n\nKeep on hunting.....\n\n"
      "Problems or ideas? Mail " + std::string(KISTWART_CONTACT_ADDRESS) + "\n\n";
  for (std::string_view line : kOptionSummary) text += std::string(line) + "\n";
  text += "\n";
  for (const std::string& line : key_summary_lines()) text += line + "\n";
  return text;
}
const std::string kHelp = help_text();
const std::string kUnknown =
    "\nUnknown Savegame Number!\n\nValid Numbers are:  1   2    3   4    5   6   7   8   9    10\n";

TEST(CommandLine, ArgumentsAreJoinedWithOneBlank) {
  const char* none[] = {"x"};
  const char* two[] = {"1", "0"};
  const char* blanks[] = {"", "3", ""};
  // Empty arguments still get their blank: "", "3", "" gives " 3 ". The pair "1", "0" gives "1 0",
  // which is later read as savegame ten.
  EXPECT_EQ(command_tail(std::span<const char* const>(none, 0)), "");
  EXPECT_EQ(command_tail(two), "1 0");
  EXPECT_EQ(command_tail(blanks), " 3 ");
}

TEST(CommandLine, ArgumentText) {
  // Leading blanks go but trailing ones stay, a tab is not a blank, and the text ends at a
  // carriage return or a zero byte: " 3x\rrest" becomes "3X". Only ASCII letters are raised, so
  // "ä" stays. The explicit length 5 is needed, as a plain literal would end at its zero byte.
  const std::pair<std::string_view, std::string_view> cases[] = {
      {"", ""}, {"   ", ""}, {"  ?", "?"}, {"? ", "? "}, {"&ha\t ", "&HA\t "}, {" 3x\rrest", "3X"},
      {std::string_view("ab\0cd", 5), "AB"}, {"\t1", "\t1"}, {"äz", "äZ"}};
  for (auto [tail, text] : cases) EXPECT_EQ(argument_text(tail), text) << tail;
}

class StartUpTest : public ::testing::Test {
 protected:
  StartUpTest() {
    path_ = testing::write_game(dir_, 3, {testing::sample_base("Alpha"), testing::sample_base("Beta")});
    // Needed by the tests that call start_up themselves; run is handed the directory as an
    // argument instead.
    rig_.state.game_directory = dir_.path();
  }
  // The program run with this command tail; the script answers waits after it.
  int run_program(std::string_view tail) { return run(rig_.platform, tail, dir_.path()); }

  // Members are destroyed in reverse order, so the rig, whose state may hold the savegame open,
  // goes before the directory the file lies in.
  testing::TempDir dir_;
  std::string path_;
  testing::Rig rig_;
};

TEST_F(StartUpTest, HelpForNoArgumentAQuestionMarkOrAHelpOption) {
  for (std::string_view tail : {"", "   ", "?", "/?", "-?", "  ?", "-h", "--help", "--HELP"}) {
    // A new rig for each tail, since output gathers in the script and would otherwise run
    // together.
    testing::Rig rig;
    EXPECT_EQ(run(rig.platform, tail, dir_.path()), 0) << tail;
    EXPECT_EQ(rig.script.line_output(), kHelp) << tail;
    EXPECT_FALSE(rig.console().full_screen());
    // No wait at all: help ends the program without asking for a key, so it also works in a pipe.
    EXPECT_EQ(rig.script.waits(), 0);
  }
}

TEST(HelpText, NamesEveryOptionAndCommandInLinesThatFitTheScreen) {
  for (std::string_view option : {"--names", "-C", "--no-ask", "--no-backup", "--list", "--export", "--import",
                                  "--dry-run", "--version", "--help", "KISTWART", "-- ", "--font-height", "BASE.BAK"}) {
    EXPECT_NE(kHelp.find(option), std::string::npos) << option;
  }
  for (std::size_t start = 0; start < kHelp.size();) {
    const std::size_t end = kHelp.find('\n', start);
    EXPECT_LE(end - start, 80U) << kHelp.substr(start, end - start);
    start = end + 1;
  }
}

// A console made for the program alone goes away with it: only the help waits there to be read.
TEST_F(StartUpTest, InAConsoleOfItsOwnTheHelpStaysUntilAKey) {
  rig_.script.terminal.console_of_its_own = true;
  rig_.script.then_idle(2).then_click(10, 10).then_key(Key::character('x'));
  EXPECT_EQ(run_program(""), 0);
  EXPECT_EQ(rig_.script.line_output(), kHelp + "\nPress any key to close this window\n");
  EXPECT_EQ(rig_.script.steps_left(), 0U) << "ended before the key";

  const std::pair<std::string_view, std::string> cases[] = {
      {"--version", std::string(version_line()) + "\n"}, {"11", kUnknown}};
  for (const auto& [tail, output] : cases) {
    testing::Rig rig;
    rig.script.terminal.console_of_its_own = true;
    EXPECT_EQ(run(rig.platform, tail, dir_.path()), tail == "11" ? 2 : 0) << tail;
    EXPECT_EQ(rig.script.line_output(), output) << tail;
    EXPECT_EQ(rig.script.waits(), 0) << tail;
  }
}

TEST_F(StartUpTest, HelpIsShownEvenWithoutAMouse) {
  rig_.devices.mouse.set_installed(false);
  EXPECT_EQ(run_program(""), 0);
  EXPECT_EQ(rig_.script.line_output(), kHelp);
}

TEST_F(StartUpTest, HelpOrVersionThatStandardOutputDoesNotTakeFails) {
  const struct {
    std::string_view tail;
    std::string_view what;
  } cases[] = {{"", "the help text"}, {"-h", "the help text"}, {"--version", "the version"}};
  for (const auto& c : cases) {
    testing::Rig rig;
    // The failure is told on standard error and the exit code turns from 0 to 1, so a caller that
    // redirects the output does not take a lost text for success.
    rig.script.terminal.output_failure = "No space left on device";
    EXPECT_EQ(run(rig.platform, c.tail, dir_.path()), 1) << c.tail;
    EXPECT_EQ(rig.script.error_output(), "kistwart: cannot write " + std::string(c.what) + ": No space left on device\n");
  }
}

TEST_F(StartUpTest, TheVersionNeedsNoTerminal) {
  rig_.script.terminal.mouse = false;
  rig_.script.terminal.no_mouse = NoMouse::kOutputNotTerminal;
  // The terminal's answer and the device are set apart from each other, so both must say that
  // there is no mouse.
  rig_.devices.mouse.set_installed(false);
  EXPECT_EQ(run_program("--version"), 0);
  EXPECT_EQ(rig_.script.line_output(), std::string(version_line()) + "\n");
  EXPECT_EQ(rig_.script.error_output(), "");
  EXPECT_TRUE(version_line().starts_with("kistwart ")) << version_line();
}

TEST_F(StartUpTest, NoMouseDriverRefusesAnyNumberWithExitCodeOne) {
  // With a mouse, "11" would end with code 2 and "1E50" with 255. Code 1 for all three shows that
  // the mouse is checked before the number is read.
  for (std::string_view tail : {"3", "11", "1E50"}) {
    testing::Rig rig;
    rig.devices.mouse.set_installed(false);
    EXPECT_EQ(run(rig.platform, tail, dir_.path()), 1);
    EXPECT_EQ(rig.script.line_output(), "Mouse Driver not found! ;-(\n") << tail;
  }
}

TEST_F(StartUpTest, NoMouseDriverSaysWhyOnStandardError) {
  const std::pair<NoMouse, std::string> cases[] = {
      // Where standard output goes to a file, the user sees the refusal on standard error too.
      {NoMouse::kOutputNotTerminal,
       "Mouse Driver not found! ;-(\nkistwart: no mouse: standard output is not a terminal\n"},
      {NoMouse::kInputNotTerminal, "kistwart: no mouse: standard input is not a terminal\n"},
      {NoMouse::kTermUnset, "kistwart: no mouse: TERM is not set\n"},
      {NoMouse::kTermDumb, "kistwart: no mouse: TERM is dumb\n"}};
  for (const auto& [why, lines] : cases) {
    testing::Rig rig;
    rig.script.terminal.mouse = false;
    rig.script.terminal.no_mouse = why;
    rig.devices.mouse.set_installed(false);
    EXPECT_EQ(run(rig.platform, "3", dir_.path()), 1);
    EXPECT_EQ(rig.script.line_output(), "Mouse Driver not found! ;-(\n");
    // Compared whole, so the refusal line must appear on standard error in the first case and must
    // be absent from the others, where standard output already shows it.
    EXPECT_EQ(rig.script.error_output(), lines);
  }
}

TEST_F(StartUpTest, NoMouseDriverIsSaidOnceWhereBothStreamsGoToOneFile) {
  testing::Rig rig;
  rig.script.terminal.mouse = false;
  rig.script.terminal.no_mouse = NoMouse::kOutputNotTerminal;
  rig.script.terminal.error_output_is_output = true;
  rig.devices.mouse.set_installed(false);
  EXPECT_EQ(run(rig.platform, "3", dir_.path()), 1);
  EXPECT_EQ(rig.script.line_output(), "Mouse Driver not found! ;-(\n");
  EXPECT_EQ(rig.script.error_output(), "kistwart: no mouse: standard output is not a terminal\n");
}

TEST_F(StartUpTest, NumbersOtherThanOneToTenGetFourLinesAndExitCodeTwo) {
  // Blanks inside a number are skipped, so "3 4" is 34 and out of range. "? " keeps its trailing
  // blank and is therefore not the help mark, and near misses of options such as "--versio" are
  // read as numbers too.
  for (std::string_view tail : {"? ", "3 4", "-2", "2.5", "0.5", "0", "11", "abc", "x3", "-H3", "--versio"}) {
    testing::Rig rig;
    EXPECT_EQ(run(rig.platform, tail, dir_.path()), 2) << tail;
    EXPECT_EQ(rig.script.line_output(), kUnknown) << tail;
    EXPECT_FALSE(rig.console().full_screen()) << tail;
  }
}

TEST_F(StartUpTest, NumberFormsOfSavegameThree) {
  // Text after the number is ignored, D works as an exponent like E, and &h starts a hexadecimal
  // number. 3.00000001 passes because single-precision values near 3 lie about 0.0000002 apart, so
  // it rounds to exactly 3, while 2.5 above stays a fraction.
  for (std::string_view tail : {"3", "3x", "03", "+3", "3.0", "3e0", "3d0", "3.00000001", "&h3", " 3"}) {
    testing::Rig rig;
    rig.state.game_directory = dir_.path();
    ASSERT_EQ(start_up(rig.state, tail), StartUp::kEditing) << tail;
    EXPECT_EQ(rig.state.savegame, 3.0f) << tail;
    // The A of "Alpha" shows that base 1 was really read from GAME_3, not just that the number was
    // accepted.
    EXPECT_EQ(rig.state.base.name[0], 'A') << tail;
  }
}

TEST_F(StartUpTest, ReportsForNumbersThatCannotBeRead) {
  const struct {
    std::string_view tail;
    std::string line, plain;
  } cases[] = {
      {"1E50", "Overflow in module KISTWART at address 0001:0006",
       "kistwart: cannot read the savegame number \"1E50\": it is too large\n"},
      {"3.5%", "Type mismatch in module KISTWART at address 0001:000D",
       "kistwart: cannot read the savegame number \"3.5%\": its type mark does not fit it\n"},
      // What the user typed is shown, but no control character of it reaches the terminal.
      {"9e99\x1b[2J", "Overflow in module KISTWART at address 0001:0006",
       "kistwart: cannot read the savegame number \"9E99?[2J\": it is too large\n"}};
  for (const auto& c : cases) {
    testing::Rig rig;
    // The report waits for a key before the program ends. Without these steps the script would
    // have no answer for that wait.
    rig.script.then_idle(1).then_key(Key::character('k'));
    // Exit code 255 marks a run-time report, apart from 2 for a number that can be read but names
    // no savegame.
    EXPECT_EQ(run(rig.platform, c.tail, dir_.path()), 255) << c.tail;
    EXPECT_EQ(rig.script.line_output(), "\n" + c.line + "\n\nHit any key to return to system\n");
    EXPECT_EQ(rig.script.error_output(), c.plain);
  }
}

TEST_F(StartUpTest, ReadyToEditAfterStartUp) {
  ASSERT_EQ(start_up(rig_.state, "3"), StartUp::kEditing);
  const ProgramState& s = rig_.state;
  EXPECT_EQ(s.base_number, 1);
  EXPECT_EQ(s.first_shown, 0);
  EXPECT_EQ(s.item_under_pointer, 0);
  EXPECT_EQ(s.base.to_bytes(), testing::sample_base("Alpha").to_bytes());
  EXPECT_TRUE(s.file.has_value());
  EXPECT_EQ(s.item_names[95], "SWT -Fusionsbombe__________");
  EXPECT_EQ(s.stream.position(), 97u);  // on the first closing value
  EXPECT_EQ(s.pointer.row, 0);            // not polled yet
  EXPECT_EQ(s.pointer.column, 0);
  // The drawn pointer stands on the mark, item 0's first cell: one highlight.
  EXPECT_EQ(s.mark, 0);
  EXPECT_EQ((layout::Cell{rig_.devices.mouse.pointer_row(), rig_.devices.mouse.pointer_column()}),
            testing::line_cell(0));
  EXPECT_TRUE(rig_.platform.mouse.present());
  EXPECT_TRUE(rig_.console().full_screen());
  for (const Cell& cell : rig_.console().cells()) ASSERT_EQ(cell, (Cell{' ', 7, 1}));
  EXPECT_EQ(rig_.script.line_output(), "");
  EXPECT_EQ(rig_.script.waits(), 0);
}

TEST_F(StartUpTest, ThePointerIsConfinedBelowTheHeader) {
  start_up(rig_.state, "3");
  rig_.devices.mouse.report({MouseReport::Kind::kMotion, MouseReport::Button::kNone, 1, 90});
  const Pointer p = rig_.platform.mouse.poll();
  EXPECT_EQ(p.row, 3);
  EXPECT_EQ(p.column, 80);
}

TEST_F(StartUpTest, AWindowTooSmallIsToldTheSizeItNeeds) {
  start_up(rig_.state, "3");
  const WindowNotice& notice = rig_.script.window_notice();
  ASSERT_TRUE(notice);
  // The notice takes rows first but prints the width first, so (40, 70) reads "70x40". In the
  // second call the width is enough and the height alone is too small.
  EXPECT_EQ(notice(40, 70), "window 70x40: make it at least 80x50 (Escape leaves)");
  EXPECT_EQ(notice(24, 80), "window 80x24: make it at least 80x50 (Escape leaves)");
}

TEST_F(StartUpTest, TheSystemsHintForAWindowTooSmallStandsOnALineOfItsOwn) {
  rig_.script.terminal.small_window_hint = "or pick a smaller font";
  start_up(rig_.state, "3");
  EXPECT_EQ(rig_.script.window_notice()(24, 80),
            "window 80x24: make it at least 80x50 (Escape leaves)\nor pick a smaller font");
}

TEST_F(StartUpTest, TheFontHeightGoesToTheConsole) {
  Options options;
  options.directory = dir_.path();
  options.font_height = 12;
  rig_.script.then([](Devices&) { throw SignalEnd(15); });
  EXPECT_EQ(run(rig_.platform, options, "3"), 143);
  EXPECT_EQ(rig_.script.font_height(), 12);
}

TEST_F(StartUpTest, AQuestionStandsInTheNoticeItsKeyNeverCut) {
  ASSERT_EQ(start_up(rig_.state, "3"), StartUp::kEditing);
  const WindowNotice notice = rig_.script.window_notice();
  rig_.state.base.counts[0] = static_cast<std::int16_t>(rig_.state.base.counts[0] + 1);
  ask(rig_.state, Leave::kEscape);
  const struct {
    int rows, columns;
    std::string shown;
  } cases[] = {
      {30, 80, "base 1 changed: Escape again drops it; window 80x30, make it 80x50"},
      {30, 60, "base 1 changed: Escape again drops it"},
      {30, 40, "base 1 changed: Escape again drops it"},
      {30, 30, "base...: Escape again drops it"},
  };
  for (const auto& c : cases) EXPECT_EQ(notice(c.rows, c.columns), c.shown) << c.columns;
  ask(rig_.state, Leave::kNextBase);
  EXPECT_EQ(notice(30, 40), "base 1 changed: Next Base again drops it");
  rig_.state.asked.reset();
  EXPECT_EQ(notice(30, 80), "window 80x30: make it at least 80x50 (Escape leaves)");
}

TEST_F(StartUpTest, TheScreenComesBeforeTheFile) {
  rig_.script.terminal.screen = false;
  rig_.script.then_idle(1).then_key(Key::character('k'));
  // Were the file opened first, the missing directory would give "Path not found" instead of the
  // screen's report.
  EXPECT_EQ(run_program("7"), 255);  // GAME_7 is missing, but the screen fails first
  EXPECT_EQ(rig_.script.line_output(),
            "\nIllegal function call in module KISTWART at address 0001:0005\n\nHit any key to return to system\n");
  EXPECT_FALSE(testing::exists(dir_ / "GAME_7"));
  EXPECT_EQ(rig_.script.error_output(), "kistwart: needs a terminal of at least 80x50; this one is 80x24\n");
}

TEST_F(StartUpTest, AMissingSavegameDirectoryIsReportedOnTheScreen) {
  rig_.script.then_idle(1).then_key(Key::character('k'));
  EXPECT_EQ(run_program("10"), 255);
  EXPECT_EQ(rig_.text(2, 1, 54), "Path not found in module KISTWART at address 0001:004C");
  EXPECT_EQ(rig_.text(4, 1, 31), "Hit any key to return to system");
  // The screen is lost when the program leaves it, so the report's main line is repeated on
  // standard output, without the prompt for a key.
  EXPECT_EQ(rig_.script.line_output(), "Path not found in module KISTWART at address 0001:004C\n");
#ifdef _WIN32  // the system's own words differ
  EXPECT_TRUE(rig_.script.error_output().starts_with("kistwart: cannot open GAME_10 in " + dir_.path() + ": "))
      << rig_.script.error_output();
#else
  EXPECT_EQ(rig_.script.error_output(),
            "kistwart: cannot open GAME_10 in " + dir_.path() + ": No such file or directory\n");
#endif
  EXPECT_FALSE(rig_.script.full_screen());
  // Just the file is ever created, not its directory: a mistyped number must not leave an empty
  // savegame behind.
  EXPECT_FALSE(testing::exists(dir_ / "GAME_10"));
}

TEST_F(StartUpTest, SavegameTenOpensItsOwnDirectory) {
  testing::write_game(dir_, 10, {testing::sample_base("Zehn")});
  // "1 0" is what two arguments 1 and 0 give once joined. The blank is skipped, and GAME_10 is
  // opened, not GAME_1.
  ASSERT_EQ(start_up(rig_.state, "1 0"), StartUp::kEditing);
  EXPECT_EQ(rig_.state.base.name[0], 'Z');
}

TEST_F(StartUpTest, AMissingBaseFileIsCreatedAndBaseOneIsEmpty) {
  testing::make_directory(dir_ / "GAME_4");
  ASSERT_EQ(start_up(rig_.state, "4"), StartUp::kEditing);
  EXPECT_TRUE(rig_.state.base.empty_slot());
  EXPECT_TRUE(testing::exists(dir_ / "GAME_4/BASE.DAT"));
  // Opening makes the file but writes no record to it. Base 1 then lies past the file's end and is
  // taken as an empty slot.
  EXPECT_TRUE(testing::read_file(dir_ / "GAME_4/BASE.DAT").empty());
}

TEST_F(StartUpTest, AWholeRunLeavesByEscapeAndTheClosingScreen) {
  const layout::Cell raise = testing::raise_arrow(12);
  rig_.script.then_click(raise.row, raise.column)  // a change, never saved: Escape asks, then leaves
      .then_key(Key::escape())
      .then_after(ScriptedBackend::kDeliberateGap, ScriptedBackend::key(Key::escape()))
      .then_idle(1)  // the closing pause
      .then_key(Key::escape());
  const auto before = testing::read_file(path_);
  EXPECT_EQ(run_program("3"), 0);
  EXPECT_EQ(testing::read_file(path_), before);
  EXPECT_FALSE(rig_.script.full_screen());
  for (const Cell& cell : rig_.console().cells()) ASSERT_EQ(cell, (Cell{' ', 10, 1}));
}

#ifndef _WIN32  // file rights and a child of another user: POSIX only
TEST_F(StartUpTest, AReadOnlyFileOpensAndASaveSaysWhyItFailedAndGoesOn) {
  ASSERT_EQ(::chmod(dir_.path().c_str(), 0755), 0);
  ASSERT_EQ(::chmod(path_.c_str(), 0444), 0);
  // The backup beside it can be made: what fails is the save itself.
  ASSERT_EQ(::chmod((dir_.path() + "/GAME_3").c_str(), 0777), 0);
  const auto before = testing::read_file(path_);
  auto report = testing::run_in_child(dir_.path(), true, [&] {
    const layout::Cell raise = testing::raise_arrow(12), save = testing::button_cell(layout::ButtonAction::kSave);
    std::string status;
    rig_.script.then_click(raise.row, raise.column)
        .then_click(save.row, save.column)
        .then([&](Devices& d) { status = d.console.row_text(layout::kStatusRow); })
        .then_key(Key::escape())  // the change, never saved: Escape asks, then leaves
        .then_after(ScriptedBackend::kDeliberateGap, ScriptedBackend::key(Key::escape()))
        .then_idle(1)
        .then_key(Key::escape());
    int code = run_program("3");
    if (status.ends_with(" F1 keys ")) status.resize(status.size() - 9);
    status.erase(status.find_last_not_of(' ') + 1);
    return std::to_string(code) + " |" + status + "| " + rig_.script.error_output();
  });
  if (!report) GTEST_SKIP() << testing::kNoChildReason;
  EXPECT_EQ(*report, "0 | cannot write BASE.DAT: Permission denied   changed, not saved| ");
  EXPECT_EQ(testing::read_file(path_), before);
}
#endif

TEST_F(StartUpTest, ASignalEndsWithoutWriting) {
  const layout::Cell raise = testing::raise_arrow(12);
  // Thrown from a wait after the change, as when a signal arrives during editing. The exit code is
  // 128 plus the signal's number, so 15 gives 143.
  rig_.script.then_click(raise.row, raise.column).then([](Devices&) { throw SignalEnd(15); });
  const auto before = testing::read_file(path_);
  EXPECT_EQ(run_program("3"), 143);
  EXPECT_EQ(testing::read_file(path_), before);
  // The full screen has to be left on this path too, or the user's terminal would stay in it after
  // the program is gone.
  EXPECT_FALSE(rig_.script.full_screen());
}

}  // namespace
}  // namespace kistwart
