// A step to another base or a leave that would drop changes asks once first.

#include <gtest/gtest.h>

#include "app/editor/editing_loop.h"
#include "screen/colours.h"
#include "support/editor.h"

namespace kistwart {
namespace {

using layout::ButtonAction;
using Script = ScriptedBackend;
using testing::button_cell;
using testing::Editor;

constexpr Key kPlus = Key::character('+'), kTab = Key::tab();

Script::Step click(ButtonAction action) {
  const layout::Cell at = button_cell(action);
  return [at](Devices& d) {
    d.mouse.report({MouseReport::Kind::kPress, MouseReport::Button::kLeft, at.row, at.column});
    d.mouse.report({MouseReport::Kind::kRelease, MouseReport::Button::kLeft, at.row, at.column});
  };
}

std::string question(std::string_view action) {
  std::string row = " base 2 changed: SAVE Base first, or " + std::string(action) + " again to drop it";
  row.resize(TextConsole::kColumns - 8, ' ');
  return row + "F1 keys ";
}

// A step of the script, `gap` after the one before.
struct Input {
  Input(Script::Step s, std::chrono::milliseconds g = std::chrono::milliseconds(0)) : step(std::move(s)), gap(g) {}
  Script::Step step;
  std::chrono::milliseconds gap;
};
// A deliberate second press: as long after the one before as a user takes.
Input later(Script::Step step) { return {std::move(step), Script::kDeliberateGap}; }

// The loop on base 2 (reached by Tab), with its item 0 raised or not, then `steps`; then it
// leaves, unless the steps did. Whether the loop ended within the steps.
bool run(Editor& e, bool changed, const std::vector<Input>& steps) {
  e.script().then_key(kTab);
  if (changed) e.script().then_key(kPlus);
  for (const Input& input : steps) e.script().then_after(input.gap, input.step);
  e.script().then_leave();
  try {
    editing_loop(e.s());
  } catch (const ScriptEnded&) {
    ADD_FAILURE() << "the loop did not end";
  }
  return e.script().leave_presses() == 0;
}

TEST(AskOnce, EachStepAndLeaveByEachWayAsksOnceWithChangesAndActsAtOnceWithout) {
  const struct {
    const char* what;
    Script::Step first, again;  // the action, and the same action by another of its ways
    std::string_view words;
    int base_number;  // after it, where it does not leave
  } cases[] = {
      {"Next Base, then Tab", click(ButtonAction::kNextBase), Script::key(kTab), "Next Base", 3},
      {"Tab, then Ctrl+Page Down", Script::key(kTab), Script::key(Key::code(PcKey::kCtrlPageDown)), "Next Base", 3},
      {"Prev Base, then Shift+Tab", click(ButtonAction::kPrevBase), Script::key(Key::code(PcKey::kShiftTab)),
       "Prev Base", 1},
      {"Ctrl+Page Up, then Prev Base", Script::key(Key::code(PcKey::kCtrlPageUp)), click(ButtonAction::kPrevBase),
       "Prev Base", 1},
      {"QUIT/EXIT, then q", click(ButtonAction::kQuit), Script::key(Key::character('q')), "QUIT/EXIT", 0},
      {"F10, then QUIT/EXIT", Script::key(Key::code(PcKey::kF10)), click(ButtonAction::kQuit), "QUIT/EXIT", 0},
      {"Escape, then Escape", Script::key(Key::escape()), Script::key(Key::escape()), "Escape", 0},
  };
  for (const auto& c : cases) {
    const bool leaves = c.base_number == 0;
    {
      Editor e;
      const bool ended = run(e, false, {c.first});
      EXPECT_EQ(ended, leaves) << c.what << ", unchanged";
      if (!leaves) {
        EXPECT_EQ(e.s().base_number, c.base_number) << c.what << ", unchanged";
      }
    }
    Editor e;
    std::string asked;
    Cell asked_cell{};
    int base_when_asked = 0;
    const auto before = e.file();
    const Script::Step look = [&](Devices& d) {
      asked = d.console.row_text(layout::kStatusRow);
      asked_cell = d.console.cell(layout::kStatusRow, 2);
      base_when_asked = e.s().base_number;
    };
    const bool ended = run(e, true, {c.first, look, later(c.again)});
    EXPECT_EQ(asked, question(c.words)) << c.what;
    EXPECT_EQ(asked_cell.bg, colours::kWarning.background) << c.what;
    EXPECT_EQ(base_when_asked, 2) << c.what;
    EXPECT_EQ(ended, leaves) << c.what;
    if (!leaves) {
      EXPECT_EQ(e.s().base_number, c.base_number) << c.what;
    }
    EXPECT_EQ(e.file(), before) << c.what << ": nothing is written";
  }
}

TEST(AskOnce, AnyOtherActionEndsTheQuestionButAMotionDoesNot) {
  const layout::Cell twenty = testing::line_cell(20);
  const struct {
    const char* what;
    Script::Step between;
    int base_number;  // after Tab, that, and Tab
  } cases[] = {
      {"a key", Script::key(Key::code(PcKey::kDown)), 2},
      {"another step", click(ButtonAction::kPrevBase), 2},
      {"a click on the list", [twenty](Devices& d) {
         d.mouse.report({MouseReport::Kind::kPress, MouseReport::Button::kLeft, twenty.row, twenty.column});
         d.mouse.report({MouseReport::Kind::kRelease, MouseReport::Button::kLeft, twenty.row, twenty.column});
       }, 2},
      {"a motion over the list", Script::move(twenty.row, twenty.column), 3},
      {"Enter with nothing typed", Script::key(Key::enter()), 3},
  };
  for (const auto& c : cases) {
    Editor e;
    run(e, true, {Script::key(kTab), later(c.between), later(Script::key(kTab))});
    EXPECT_EQ(e.s().base_number, c.base_number) << c.what;
  }
}

TEST(AskOnce, AHeldButtonsRepeatsAreNotAgain) {
  Editor e;
  const layout::Cell next = button_cell(ButtonAction::kNextBase);
  e.script().then_key(kTab).then_key(kPlus);
  e.script()
      .at(std::chrono::milliseconds(1000), Script::press(next.row, next.column))
      .at(std::chrono::milliseconds(2000), Script::release(next.row, next.column))
      .at(std::chrono::milliseconds(2100), [&](Devices&) { EXPECT_EQ(e.s().base_number, 2) << "held for 1 s"; })
      .at(std::chrono::milliseconds(2200), click(ButtonAction::kNextBase))
      .at(std::chrono::milliseconds(3000), testing::leaving()).then_leave();
  editing_loop(e.s());
  EXPECT_EQ(e.s().base_number, 3) << "a new press is again";
}

TEST(AskOnce, AHeldKeysRepeatsAreNotAgainButAPressAfterAPauseIs) {
  using std::chrono::milliseconds;
  const struct {
    const char* what;
    Key key;
    std::vector<int> at;  // when it arrives, in ms, after item 0 was raised
    bool dropped;
  } cases[] = {
      {"Tab held: five arrivals 30 ms apart", kTab, {1000, 1030, 1060, 1090, 1120}, false},
      {"Tab, a pause of 0.4 s, Tab", kTab, {1000, 1400}, true},
      {"Tab again too soon after the question", kTab, {1000, 1200}, false},
      {"Escape held", Key::escape(), {1000, 1030, 1060, 1090, 1120}, false},
      {"Escape, a pause, Escape", Key::escape(), {1000, 1400}, true},
  };
  for (const auto& c : cases) {
    Editor e;
    e.script().then_key(kPlus);
    for (int at : c.at) e.script().at(milliseconds(at), Script::key(c.key));
    bool left = true;
    e.script().at(milliseconds(3000), [&](Devices&) { left = false; });
    e.script().then_leave();
    editing_loop(e.s());
    const bool dropped = c.key == kTab ? e.s().base_number != 1 : left;
    EXPECT_EQ(dropped, c.dropped) << c.what;
  }
}

TEST(AskOnce, WithoutAskingStepsAndLeavesDropChangesAtOnce) {
  for (const bool by_key : {true, false}) {
    Editor e;
    e.s().options.no_ask = true;
    const bool ended = run(e, true, {by_key ? Script::key(kTab) : click(ButtonAction::kNextBase), click(ButtonAction::kQuit)});
    EXPECT_TRUE(ended) << by_key;
    EXPECT_EQ(e.s().base_number, 3) << by_key;
  }
}

}  // namespace
}  // namespace kistwart
