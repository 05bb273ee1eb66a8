#include "screen/status_line.h"

#include <gtest/gtest.h>

#include <regex>

#include "app/editor/editing_loop.h"
#include "app/start_up.h"
#include "screen/stores_layout.h"
#include "support/game.h"
#include "support/rig.h"

namespace kistwart {
namespace {

using testing::sample_base;

// The status row as the screen shows it: what is said on the left, "F1 keys" at the right end.
std::string status_row(const std::string& said) {
  // What is said gets one blank before it and is padded, or cut, so that the last 8 columns are
  // left for the key hint.
  std::string row = " " + said;
  row.resize(TextConsole::kColumns - 8, ' ');
  return row + "F1 keys ";
}

class StatusLineTest : public ::testing::Test {
 protected:
  void start(std::vector<BaseRecord> bases) {
    testing::write_game(dir_, 3, bases);
    rig_.state.game_directory = dir_.path();
    ASSERT_EQ(start_up(rig_.state, "3"), StartUp::kEditing);
  }
  // The status row is read at the wait after a pass; then `step` brings that wait's input.
  void then(ScriptedBackend::Step step) {
    rig_.script.then([this, step = std::move(step)](Devices& d) {
      shown_.push_back(d.console.row_text(layout::kStatusRow));
      step(d);
    });
  }
  void then_click(int row, int column) {
    then([=](Devices& d) {
      d.mouse.report({MouseReport::Kind::kPress, MouseReport::Button::kLeft, row, column});
      d.mouse.report({MouseReport::Kind::kRelease, MouseReport::Button::kLeft, row, column});
    });
  }
  // Escape, and again where the first only asks.
  void then_escape() {
    then([](Devices& d) { d.keys.push(Key::escape()); });
    rig_.script.then_leave();
  }
  int column_of(layout::ButtonAction action) { return layout::button(action).hit_first; }

  testing::TempDir dir_;
  testing::Rig rig_;
  std::vector<std::string> shown_;
};

TEST_F(StatusLineTest, SaysWhetherTheBaseOnTheScreenIsAsTheFileHoldsIt) {
  start({sample_base("Alpha"), sample_base("Beta")});
  const auto raise = layout::item_cell(12, 0);
  const int raise_column = raise->column + layout::kRaiseArrowOffset;
  const int lower_column = raise->column + layout::kLowerArrowOffset;
  then_click(raise->row, raise_column);
  then_click(layout::kButtonRow, column_of(layout::ButtonAction::kSave));
  then_click(raise->row, raise_column);
  then_click(raise->row, lower_column);  // back to what was saved
  then_click(layout::kButtonRow, column_of(layout::ButtonAction::kNextBase));
  then_escape();
  editing_loop(rig_.state);

  const std::regex saved(R"( GAME_3/BASE\.DAT   base 1 of 8   saved \d\d:\d\d:\d\d, backup BASE\.BAK +F1 keys )");
  ASSERT_EQ(shown_.size(), 6u);
  EXPECT_EQ(shown_[0], status_row("GAME_3/BASE.DAT   base 1 of 8   unchanged"));
  EXPECT_EQ(shown_[1], status_row("GAME_3/BASE.DAT   base 1 of 8   changed, not saved"));
  EXPECT_TRUE(std::regex_match(shown_[2], saved)) << shown_[2];
  EXPECT_EQ(shown_[3], status_row("GAME_3/BASE.DAT   base 1 of 8   changed, not saved"));
  // The same bytes as saved; the backup was the save's news, gone with the next action.
  EXPECT_TRUE(std::regex_match(shown_[4], std::regex(R"( GAME_3/BASE\.DAT   base 1 of 8   saved \d\d:\d\d:\d\d +F1 keys )")))
      << shown_[4];
  EXPECT_EQ(shown_[5], status_row("GAME_3/BASE.DAT   base 2 of 8   unchanged"));
}

TEST_F(StatusLineTest, AStepPastTheFirstOrLastBaseSaysWhyNothingMoved) {
  start({sample_base("Alpha"), sample_base("Beta")});
  then_click(layout::kButtonRow, column_of(layout::ButtonAction::kPrevBase));
  then_click(layout::kButtonRow, column_of(layout::ButtonAction::kNextBase));
  then_click(layout::kButtonRow, column_of(layout::ButtonAction::kNextBase));
  then_escape();
  editing_loop(rig_.state);
  ASSERT_EQ(shown_.size(), 4u);
  EXPECT_EQ(shown_[1], status_row("base 1 is the first   unchanged"));
  EXPECT_EQ(shown_[2], status_row("GAME_3/BASE.DAT   base 2 of 8   unchanged"));
  EXPECT_EQ(shown_[3], status_row("no base after 2   unchanged"));
}

// A count of 300 is drawn as 255, so the base already differs from the file at the first wait,
// before any input.
TEST_F(StatusLineTest, ACountDrawnClampedIsAChange) {
  BaseRecord base = sample_base("Alpha");
  base.counts[5] = 300;
  start({base});
  then_escape();
  editing_loop(rig_.state);
  EXPECT_EQ(shown_.at(0), status_row("GAME_3/BASE.DAT   base 1 of 8   changed, not saved"));
}

TEST_F(StatusLineTest, AnEmptySlotSaysThatEscapeLeaves) {
  start({BaseRecord{}, sample_base("Beta")});
  // The click changes nothing here: both recorded rows still say base 1.
  then_click(layout::kButtonRow, column_of(layout::ButtonAction::kNextBase));
  then_escape();
  editing_loop(rig_.state);
  // No key but Escape works there: the line names none.
  std::string row = " GAME_3/BASE.DAT   base 1 of 8   empty slot: Escape leaves";
  // Padded to the full width, so the place of the key hint must be blank.
  row.resize(TextConsole::kColumns, ' ');
  EXPECT_EQ(shown_, (std::vector<std::string>{row, row}));
}

TEST(StatusLine, ANoteStandsBeforeTheStateAndAQuestionInTheWarningColours) {
  BaseRecord record = sample_base("Alpha");
  StoredBase stored;
  stored.read(record);
  record.counts[1] = 7;
  EXPECT_EQ(status_text(stores_status("GAME_1/BASE.DAT", 1, record, stored, "undone: Gewehr 8 -> 7")),
            status_row("undone: Gewehr 8 -> 7   changed, not saved"));
  // A note with no room for the state stands alone, whole; the help's key goes where it has none.
  const std::string long_note = "base 1 stores over capacity (12345.6/1800): no purchases or transfers into it";
  const StatusLine alone = stores_status("GAME_1/BASE.DAT", 1, record, stored, long_note);
  EXPECT_EQ(status_text(alone), " " + long_note + std::string(TextConsole::kColumns - 1 - long_note.size(), ' '));
  const StatusLine question = question_status(3, "Next Base");
  EXPECT_EQ(status_text(question), status_row("base 3 changed: SAVE Base first, or Next Base again to drop it"));
  EXPECT_TRUE(question.warning);
}

TEST(StatusLine, TheQuestionsOfASaveFitTheRowWhole) {
  // The longest file name and the help's key where it has room.
  const struct {
    StatusLine line;
    std::string said;
    bool help_hint;
  } cases[] = {
      {changed_file_status("GAME_10/BASE.DAT", 8),
       "GAME_10/BASE.DAT changed by another program: SAVE again to write base 8 over it", false},
      {deleted_file_status("GAME_10/BASE.DAT"), "GAME_10/BASE.DAT was deleted: SAVE again to write it anew", true},
      {no_backup_status("cannot write BASE.BAK: No space left on device"),
       "cannot write BASE.BAK: No space left on device: SAVE again to save without one", false},
  };
  for (const auto& c : cases) {
    const std::string text = status_text(c.line);
    EXPECT_EQ(text.substr(0, c.said.size() + 1), " " + c.said) << c.said;
    EXPECT_EQ(text.ends_with(" F1 keys "), c.help_hint) << c.said;
    EXPECT_TRUE(c.line.warning) << c.said;
  }
}

TEST(StatusLine, WithoutRoomTheHelpsKeyGoesFirstThenTheFoldersThenTheWordsBeforeWhatIsKept) {
  BaseRecord record = sample_base("Alpha");
  StoredBase stored;
  stored.read(record);
  stored.saved(record, 0);
  const std::string deep = "/home/spieler/Spiele/UFO Enemy Unknown/Sicherungen/GAME_10/BASE.DAT";
  const struct {
    const char* what;
    StatusLine line;
    std::string text;  // the whole row, without its first blank
  } cases[] = {
      {"a note and a state: F1 keys goes, both stay whole",
       stores_status("GAME_1/BASE.DAT", 1, record, stored, "redone: Stingray Raketenwerfer 0 -> 255", "backup BASE.BAK"),
       "redone: Stingray Raketenwerfer 0 -> 255   " + base_state(record, stored) + ", backup BASE.BAK    "},
      {"a note without room for the state beside it stands alone",
       stores_status("GAME_1/BASE.DAT", 1, record, stored, std::string(70, 'n')), std::string(70, 'n') + " F1 keys "},
      {"a note too long alone is cut", stores_status("GAME_1/BASE.DAT", 1, record, stored, std::string(90, 'n')),
       std::string(76, 'n') + "..."},
      {"a deep path: shortened to its last folder",
       stores_status(deep, 8, record, stored, {}, "backup BASE.BAK"),
       "GAME_10/BASE.DAT   base 8 of 8   " + base_state(record, stored) + ", backup BASE.BAK"},
      {"a question about a deep path keeps its key",
       changed_file_status(deep, 8), "GAME_10/BASE.DAT changed by another program: SAVE again to write base 8 over it"},
      {"a question with a long reason is cut before its key",
       no_backup_status("cannot write BASE.BAK: " + std::string(60, 'x')),
       "cannot write BASE.BAK: " + std::string(21, 'x') + "...: SAVE again to save without one"},
  };
  for (const auto& c : cases) {
    const std::string text = status_text(c.line);
    EXPECT_EQ(text.size(), static_cast<std::size_t>(TextConsole::kColumns)) << c.what;
    EXPECT_TRUE(text.substr(1).starts_with(c.text)) << c.what << ":\n" << text;
  }
}

TEST_F(StatusLineTest, ItsOwnColoursAndTheCursorLeftAsItWas) {
  start({sample_base("Alpha")});
  TextConsole& c = rig_.console();
  // Colours and a place unlike the status line's own, so that a drawing that does not put them
  // back is noticed.
  c.color(7, 1);
  c.locate(49, 1);
  draw_status_line(c, stores_status("GAME_3/BASE.DAT", 1, rig_.state.base, rig_.state.stored));
  // Goes over the padding too: the bar has its colours across the whole row.
  for (int column = 1; column <= TextConsole::kColumns; ++column) {
    const Cell& cell = c.cell(layout::kStatusRow, column);
    ASSERT_EQ(std::pair(cell.fg, cell.bg), std::pair(std::uint8_t{0}, std::uint8_t{3})) << column;
  }
  EXPECT_EQ(std::pair(c.row(), c.column()), std::pair(49, 1));
  EXPECT_EQ(std::pair(c.foreground(), c.background()), std::pair(7, 1));
  EXPECT_EQ(c.row_text(1), std::string(TextConsole::kColumns, ' ')) << "nothing scrolled";
}

}  // namespace
}  // namespace kistwart
