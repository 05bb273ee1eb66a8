// Undo and redo of the shown base's changes, and the overlay of the counts that differ from the file.

#include <gtest/gtest.h>

#include "app/editor/editing_loop.h"
#include "screen/stores_view.h"
#include "support/editor.h"

namespace kistwart {
namespace {

using layout::ButtonAction;
using std::chrono::milliseconds;
using Script = ScriptedBackend;
using testing::Editor;

constexpr Key kUndo = Key::character('u'), kRedo = Key::ctrl('r'), kPlus = Key::character('+');

// The steps, a look at the status line after each wait that follows them, then the loop leaves.
// What the status line said after the steps.
std::string run(Editor& e, const std::vector<Script::Step>& steps) {
  std::string said;
  for (const Script::Step& step : steps) e.script().then(step);
  e.script().then([&](Devices& d) { said = d.console.row_text(layout::kStatusRow); }).then_leave();
  try {
    editing_loop(e.s());
  } catch (const ScriptEnded&) {
    ADD_FAILURE() << "the loop did not end";
  }
  said.erase(said.find_last_not_of(' ') + 1);
  return said;
}

Script::Step key(Key k) { return Script::key(k); }
Script::Step digits(std::string_view typed) {
  return [typed](Devices& d) {
    for (char c : typed) d.keys.push(Key::character(static_cast<std::uint8_t>(c)));
  };
}

std::string name(Editor& e, int item) { return plain_item_name(e.s().item_names, item); }

TEST(UndoRedo, TakesBackAndMakesAgainOneChangeAtATime) {
  const auto save = testing::button_cell(ButtonAction::kSave);
  const struct {
    const char* what;
    std::vector<Script::Step> steps;
    int count;          // of item 0 (0 in the file) after them
    std::string_view said;  // the status line's start, but for the item's name
  } cases[] = {
      {"two raises, one undone", {key(kPlus), key(kPlus), key(kUndo)}, 1, "undone: # 2 -> 1   changed, not saved"},
      {"both undone", {key(kPlus), key(kPlus), key(kUndo), key(kUndo)}, 0, "undone: # 1 -> 0   unchanged"},
      {"nothing left", {key(kPlus), key(kUndo), key(kUndo)}, 0, "nothing to undo   unchanged"},
      {"redone", {key(kPlus), key(kPlus), key(kUndo), key(kUndo), key(kRedo)}, 1, "redone: # 0 -> 1   changed, not saved"},
      {"nothing to redo after a new change",
       {key(kPlus), key(kPlus), key(kUndo), key(Key::character('-')), key(kRedo)}, 0, "nothing to redo   unchanged"},
      {"a typed value is one change", {digits("12"), key(Key::enter()), key(kPlus), key(kUndo), key(kUndo)}, 0,
       "undone: # 12 -> 0   unchanged"},
      {"typing is set before it is undone", {digits("42"), key(kUndo)}, 0, "undone: # 42 -> 0   unchanged"},
      {"past a SAVE", {key(kPlus), key(Key::ctrl('s')), key(kUndo)}, 0, "undone: # 1 -> 0   changed, not saved"},
      {"past a click on SAVE Base", {key(kPlus), key(kPlus), Script::press(save.row, save.column),
                                     Script::release(save.row, save.column), key(kUndo)},
       1, "undone: # 2 -> 1   changed, not saved"},
  };
  for (const auto& c : cases) {
    Editor e;
    std::string said(c.said);
    if (const auto at = said.find('#'); at != std::string::npos) said.replace(at, 1, name(e, 0));
    EXPECT_EQ(run(e, c.steps), " " + said + std::string(TextConsole::kColumns - 9 - said.size(), ' ') + "F1 keys")
        << c.what;
    EXPECT_EQ(e.s().base.counts[0], c.count) << c.what;
  }
}

TEST(UndoRedo, AHeldArrowIsOneChangeAndAStepForgetsTheHistory) {
  Editor e;
  const layout::Cell arrow = testing::raise_arrow(12);
  e.script().at(milliseconds(0), Script::press(arrow.row, arrow.column));
  e.script().at(milliseconds(1000), Script::release(arrow.row, arrow.column));
  e.script().at(milliseconds(1100), Script::key(kUndo));
  e.script().at(milliseconds(1200), [&](Devices&) { EXPECT_EQ(e.s().base.counts[12], 12) << "the hold undone whole"; });
  e.script().at(milliseconds(1300), Script::key(kRedo));
  e.script().at(milliseconds(1400), Script::key(Key::ctrl('s')));
  e.script().at(milliseconds(1500), Script::key(Key::tab()));
  e.script().at(milliseconds(1600), Script::key(kUndo));
  e.script().at(milliseconds(1700), [&](Devices&) { EXPECT_EQ(e.s().note, "nothing to undo") << "base 2's"; });
  e.script().at(milliseconds(1800), testing::leaving()).then_leave();
  editing_loop(e.s());
  EXPECT_EQ(e.s().base_number, 2);
  EXPECT_EQ(e.file()[kRecordSize * 0 + 96 + 2 * 12], 12 + 7);  // a second's hold: seven steps, saved
}

// The screen's rows as text, for what an overlay shows.
std::string screen_text(const Devices& d) {
  std::string text;
  for (int row = 1; row <= TextConsole::kRows; ++row) text += d.console.row_text(row) + "\n";
  return text;
}

TEST(ChangesOverlay, ListsEveryCountThatDiffersFromTheFileAndAnyInputClosesIt) {
  for (const Key show : {Key::code(PcKey::kF3), Key::character('d')}) {
    Editor e;
    std::string unchanged, changed;
    TextConsole::Cells before{}, after{};
    const layout::Cell down = testing::line_cell(50);
    e.script().then_key(show).then([&](Devices& d) { unchanged = screen_text(d); }).then_key(Key::character('x'));
    e.script().then_key(kPlus).then_move(down.row, down.column).then(digits("7")).then_key(Key::enter());
    e.script().then([&](Devices& d) { before = d.console.cells(); }).then_key(show);
    e.script().then([&](Devices& d) { changed = screen_text(d); }).then_key(kPlus);
    e.script().then([&](Devices& d) { after = d.console.cells(); });
    run(e, {});
    EXPECT_NE(unchanged.find("No count differs from the file."), std::string::npos) << unchanged;
    EXPECT_NE(changed.find("Changes of base 1 against the file"), std::string::npos) << changed;
    // The names in a column, then the file's count and the one shown.
    std::string first = name(e, 0), second = name(e, 50);
    const std::size_t width = std::max(first.size(), second.size()) + 2;
    first.resize(width, ' ');
    second.resize(width, ' ');
    EXPECT_NE(changed.find(first + "  0 -> 1"), std::string::npos) << changed;
    EXPECT_NE(changed.find(second + "  0 -> 7"), std::string::npos) << changed;
    EXPECT_TRUE(before == after) << "the screen under the overlay was not given back";
    EXPECT_EQ(e.s().base.counts[0], 1) << "the key that closed the overlay did more";
  }
}

}  // namespace
}  // namespace kistwart
