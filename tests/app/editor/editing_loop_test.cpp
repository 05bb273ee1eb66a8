#include "app/editor/editing_loop.h"
#include "platform/input_wait.h"

#include <gtest/gtest.h>

#include "support/editor.h"

namespace kistwart {
namespace {

using layout::ButtonAction;
using testing::button_cell;
using testing::line_cell;
using testing::lower_arrow;
using testing::raise_arrow;
using testing::sample_base;

constexpr Key kEscape = Key::escape();

class EditingLoopTest : public ::testing::Test, protected testing::Editor {
 protected:
  EditingLoopTest() = default;
  explicit EditingLoopTest(std::vector<BaseRecord> bases) : Editor(std::move(bases)) {}
};

TEST_F(EditingLoopTest, TheFirstPassMarksItemZeroAndPrintsTheHeader) {
  ASSERT_TRUE(drawing_pass(s()));
  EXPECT_EQ(s().item_under_pointer, 0);
  EXPECT_EQ(rig_.text(1, 1, 46), "  Base Name:Alpha" + std::string(11, ' ') + std::string(14, ' ') + " 1  ");
  EXPECT_EQ(rig_.console().cell(line_cell(0).row, line_cell(0).column).bg, 4);
}

TEST_F(EditingLoopTest, TheItemUnderThePointer) {
  const struct {
    layout::Cell at;
    int first_shown;
    float item_under_pointer;
  } cases[] = {{raise_arrow(12), 0, 12},
               {line_cell(56), 0, 56},
               {line_cell(12, 0, layout::kLineWidth), 0, 12},
               {line_cell(8, 8), 8, 8},
               {line_cell(95, 8, layout::kLineWidth), 8, 95},
               {{layout::kLastListRow + 1, 10}, 0, layout::kListRows},  // below the list: marks nothing
               {{1, 1}, 0, 0},
               {{0, 0}, 0, 0}};  // the first pass
  for (const auto& c : cases) {
    point(c.at);
    s().first_shown = c.first_shown;
    drawing_pass(s());
    EXPECT_EQ(s().item_under_pointer, c.item_under_pointer) << c.at.row << "," << c.at.column;
  }
}

// What a pass does with the pointer on the button row, column x, from base 2 with the list at first_shown 3.
enum class Action { kNone, kPageUp, kPageDown, kSave, kQuit, kPrev, kNext };

TEST_F(EditingLoopTest, TheHitColumnsOfTheButtonRow) {
  auto expected = [](int x) {
    switch (layout::button_at(layout::kButtonRow, x).value_or(static_cast<ButtonAction>(-1))) {
      case ButtonAction::kPageUp: return Action::kPageUp;
      case ButtonAction::kPageDown: return Action::kPageDown;
      case ButtonAction::kSave: return Action::kSave;
      case ButtonAction::kQuit: return Action::kQuit;
      case ButtonAction::kPrevBase: return Action::kPrev;
      case ButtonAction::kNextBase: return Action::kNext;
    }
    return Action::kNone;
  };
  s().options.no_ask = true;  // the change below is for SAVE Base to show; the steps drop it unasked
  for (int x = 1; x <= TextConsole::kColumns; ++x) {
    testing::write_file(path_, testing::file_bytes(bases_));
    s().base_number = 2;
    s().file->read(2, s().base);
    s().base.counts[0] = 77;  // not saved yet
    s().first_shown = 3;
    point(layout::kButtonRow, x);
    const auto before = file();
    const bool going_on = drawing_pass(s());
    Action seen = !going_on                      ? Action::kQuit
                  : s().first_shown == 0               ? Action::kPageUp
                  : s().first_shown == 8               ? Action::kPageDown
                  : file() != before             ? Action::kSave
                  : s().base_number == 1                   ? Action::kPrev
                  : s().base_number == 3                   ? Action::kNext
                                                 : Action::kNone;
    EXPECT_EQ(static_cast<int>(seen), static_cast<int>(expected(x)))
        << "column " << x << " (0 none, 1 up, 2 down, 3 save, 4 quit, 5 prev, 6 next)";
  }
}

TEST_F(EditingLoopTest, SaveWritesExactlyTheRecordAtItsOffset) {
  s().base_number = 3;
  s().file->read(3, s().base);
  s().stored.read(s().base);
  s().base.counts[95] = 201;
  s().base.counts[0] = 0;
  auto expected = file();
  point(button_cell(ButtonAction::kSave));
  drawing_pass(s());
  auto record = s().base.to_bytes();
  std::copy(record.begin(), record.end(), expected.begin() + 2 * 292);
  EXPECT_EQ(file(), expected);
  EXPECT_EQ(file()[2 * 292 + 96 + 2 * 95], 201);
}

TEST_F(EditingLoopTest, PrevAndNextReloadFromTheFileDroppingChanges) {
  s().options.no_ask = true;  // as the steps always were, and are with --no-ask
  s().base.counts[1] = 99;
  point(button_cell(ButtonAction::kPrevBase));  // Prev at base 1: base 1 again
  drawing_pass(s());
  EXPECT_EQ(s().base_number, 1);
  EXPECT_EQ(s().base.counts[1], 1);

  point(button_cell(ButtonAction::kNextBase));
  drawing_pass(s());
  EXPECT_EQ(s().base_number, 2);
  s().base.counts[1] = 99;
  point(button_cell(ButtonAction::kPrevBase));
  drawing_pass(s());
  EXPECT_EQ(s().base_number, 1);
  point(button_cell(ButtonAction::kNextBase));
  drawing_pass(s());
  EXPECT_EQ(s().base.counts[1], 1);
}

TEST_F(EditingLoopTest, NextBaseStaysInFrontOfAnEmptySlot) {
  point(button_cell(ButtonAction::kNextBase));
  for (int pass = 0; pass < 4; ++pass) drawing_pass(s());  // held: one step a pass
  EXPECT_EQ(s().base_number, 3);
  EXPECT_EQ(rig_.text(1, 3, 17), "Base Name:Gamma");
}

class FullFileTest : public EditingLoopTest {
 protected:
  FullFileTest()
      : EditingLoopTest({sample_base("1"), sample_base("2"), sample_base("3"), sample_base("4"),
                         sample_base("5"), sample_base("6"), sample_base("7"), sample_base("8")}) {}
};

TEST_F(FullFileTest, NextBaseStopsAtEight) {
  point(button_cell(ButtonAction::kNextBase));
  for (int pass = 0; pass < 9; ++pass) drawing_pass(s());
  EXPECT_EQ(s().base_number, 8);
  EXPECT_EQ(rig_.text(1, 43, 45), " 8 ");
}

TEST_F(EditingLoopTest, EscapeWaitsWhileAButtonIsHeld) {
  const layout::Cell at = raise_arrow(12);
  rig_.script.then([at](Devices& d) {
    d.mouse.report({MouseReport::Kind::kPress, MouseReport::Button::kLeft, at.row, at.column});
    d.keys.push(Key::escape());
  });
  rig_.script.then_idle(3).then_release(at.row, at.column).then_leave();
  editing_loop(s());
  // Raised at the press, and again 0.4 s after it, held for the repeat delay; Escape waited.
  EXPECT_EQ(count_text(12), " 14  ");
  EXPECT_EQ(rig_.script.steps_left(), 0u);
}

TEST_F(EditingLoopTest, AButtonHeldWhereItRepeatsNothingWakesNothing) {
  const struct {
    const char* what;
    layout::Cell at;
    bool timer;  // the wait has a deadline while it is held
  } cases[] = {
      {"an empty row", {47, 10}, false},
      {"a name on the list", line_cell(12), false},
      {"an arrow", raise_arrow(12), true},
      {"a button of the bar", button_cell(ButtonAction::kPageDown), true},
  };
  for (const auto& c : cases) {
    testing::Editor e;
    std::vector<Wake> wakes;
    const auto look = [&](Devices&) { wakes.push_back(e.script().last_wake()); };
    e.script().then_press(c.at.row, c.at.column).then(look).then(look).then_release(c.at.row, c.at.column);
    testing::run_loop(e);
    const Wake held = c.timer ? Wake::kOnPress : Wake::kOnAnyInput;
    EXPECT_EQ(wakes, (std::vector<Wake>{held, held})) << c.what;
  }
}

TEST_F(EditingLoopTest, KeysAndTheRightButtonActOnTheButtonUnderThePointer) {
  const layout::Cell next = button_cell(ButtonAction::kNextBase), down = button_cell(ButtonAction::kPageDown),
                     prev = button_cell(ButtonAction::kPrevBase), list = line_cell(17);
  rig_.script.then_move(next.row, next.column).then_key(Key::character('n')).then_move(down.row, down.column).then_key(Key::character(' '))
      .then_move(prev.row, prev.column)
      .then_press(prev.row, prev.column, MouseReport::Button::kRight)
      .then_release(prev.row, prev.column, MouseReport::Button::kRight)
      .then_move(list.row, list.column).then_key(Key::code(PcKey::kUp)).then_key(kEscape);
  editing_loop(s());
  EXPECT_EQ(s().base_number, 1);      // Next by a key, then Prev by the right button
  EXPECT_EQ(s().first_shown, 8);  // Page Down by a blank
}

TEST_F(EditingLoopTest, QuitLeavesAtOnceAndClosesTheFile) {
  const layout::Button& quit = layout::button(ButtonAction::kQuit);
  rig_.script.then_click(layout::kButtonRow, quit.hit_last);
  editing_loop(s());
  EXPECT_FALSE(s().file.has_value());
  EXPECT_EQ(rig_.console().row(), 1);  // where the pass had put it
  EXPECT_EQ(rig_.console().column(), 1);
}

// The key of what a wait returned, or none.
std::optional<Key> key_of(Platform& platform, Pointer& pointer) {
  const auto arrival = wait_for_input(platform, pointer);
  if (!arrival) return std::nullopt;
  return arrival->key;
}

TEST(WaitForInput, ReturnsEveryKeyAndPausesEachTime) {
  testing::Rig rig;
  rig.platform.mouse.init();
  rig.script.then_idle(2).then_key(Key::code(PcKey::kF1)).then_key(Key::character('a'));
  EXPECT_EQ(key_of(rig.platform, rig.state.pointer), Key::code(PcKey::kF1));
  EXPECT_EQ(rig.script.waits(), 3);
  EXPECT_EQ(rig.script.waited(), std::chrono::milliseconds(300));
  EXPECT_EQ(rig.script.last_wake(), Wake::kOnPressOrKey);
  EXPECT_TRUE(rig.devices.mouse.pointer_shown());
  EXPECT_EQ(key_of(rig.platform, rig.state.pointer), Key::character('a'));
}

TEST(WaitForInput, KeysThatArriveTogetherAreEachTakenAtOnce) {
  testing::Rig rig;
  rig.platform.mouse.init();
  rig.script.then([](Devices& d) {
    for (Key k : {Key::character('5'), Key::character('0'), Key::enter()}) d.keys.push(k);
  });
  for (Key k : {Key::character('5'), Key::character('0'), Key::enter()}) {
    EXPECT_EQ(key_of(rig.platform, rig.state.pointer), k);
  }
  EXPECT_EQ(rig.script.waits(), 1);
}

TEST(WaitForInput, EndsAtAPressOrAKeyAtOnceButNotAtMotionOrARelease) {
  using std::chrono::milliseconds;
  using Script = ScriptedBackend;
  const struct {
    const char* what;
    Script::Step step;
    bool ends;
  } cases[] = {
      {"a press", Script::press(20, 30), true},
      {"a right press", Script::press(20, 30, MouseReport::Button::kRight), true},
      {"a key", Script::key(Key::character('x')), true},
      {"a key without a character", Script::key(Key::code(PcKey::kUp)), true},
      {"a motion", Script::move(20, 30), false},
      {"a release", Script::release(20, 30), false},
      {"a middle press", Script::press(20, 30, MouseReport::Button::kMiddle), false},
      {"a wheel turn", Script::press(20, 30, MouseReport::Button::kWheel), false},
  };
  for (const auto& c : cases) {
    testing::Rig rig;
    rig.platform.mouse.init();
    rig.script.at(milliseconds(30), c.step).at(milliseconds(250), Script::key(Key::character('z')));
    wait_for_input(rig.platform, rig.state.pointer);
    const auto took = std::chrono::duration_cast<milliseconds>(rig.script.waited());
    EXPECT_EQ(took, milliseconds(c.ends ? 30 : 250)) << c.what;
  }
}

TEST(WaitForInput, AHeldButtonReturnsAtItsPressThenAfterTheRepeatDelayEveryPause) {
  testing::Rig rig;
  rig.platform.mouse.init();
  rig.script.then_press(20, 30).then_idle(5);
  EXPECT_EQ(key_of(rig.platform, rig.state.pointer), std::nullopt);
  EXPECT_EQ(rig.state.pointer.row, 20);
  EXPECT_TRUE(rig.state.pointer.buttons.left);
  EXPECT_EQ(rig.script.waits(), 1);
  EXPECT_EQ(key_of(rig.platform, rig.state.pointer), std::nullopt);
  EXPECT_EQ(rig.script.waits(), 4);  // the press came at the clock's start: 0.4 s
  EXPECT_EQ(key_of(rig.platform, rig.state.pointer), std::nullopt);
  EXPECT_EQ(rig.script.waits(), 5);
}

TEST(WaitForInput, KeysAndPressesOfOneReadComeInTheOrderTheyArrived) {
  testing::Rig rig;
  rig.platform.mouse.init();
  rig.script.then([](Devices& d) {
    d.keys.push(Key::escape());
    d.mouse.report({MouseReport::Kind::kPress, MouseReport::Button::kLeft, 20, 30});
    d.mouse.report({MouseReport::Kind::kRelease, MouseReport::Button::kLeft, 20, 30});
    d.keys.push(Key::character('+'));
  });
  EXPECT_EQ(key_of(rig.platform, rig.state.pointer), Key::escape());
  EXPECT_FALSE(rig.state.pointer.buttons.left) << "the press not yet taken";
  EXPECT_EQ(key_of(rig.platform, rig.state.pointer), std::nullopt);
  EXPECT_TRUE(rig.state.pointer.buttons.left);
  EXPECT_EQ(key_of(rig.platform, rig.state.pointer), Key::character('+'));
  EXPECT_EQ(rig.script.waits(), 1);
}

class EmptyFirstBaseTest : public EditingLoopTest {
 protected:
  EmptyFirstBaseTest() : EditingLoopTest({BaseRecord{}, sample_base("Beta")}) {}
};

TEST_F(EmptyFirstBaseTest, NothingIsDrawnAndOnlyEscapeLeaves) {
  const layout::Cell next = button_cell(ButtonAction::kNextBase), quit = button_cell(ButtonAction::kQuit);
  const layout::Cell arrow = raise_arrow(12);
  rig_.script.then_click(next.row, next.column).then_click(quit.row, quit.column).then_click(arrow.row, arrow.column);
  for (Key k : {Key::character('q'), Key::tab(), Key::code(PcKey::kF1), Key::character('+'), Key::character('5'),
                Key::enter(), Key::code(PcKey::kDown), Key::ctrl('s'), Key::code(PcKey::kF10)}) {
    rig_.script.then_key(k);
  }
  rig_.script.then_key(kEscape);
  editing_loop(s());
  EXPECT_EQ(s().base_number, 1);
  // Only the status line says why.
  for (int row = 1; row < layout::kStatusRow; ++row) {
    for (int column = 1; column <= TextConsole::kColumns; ++column) {
      ASSERT_EQ(rig_.console().cell(row, column), (Cell{' ', 7, 1})) << row << "," << column;
    }
  }
  EXPECT_NE(rig_.row(layout::kStatusRow).find("empty slot: Escape leaves"), std::string::npos)
      << rig_.row(layout::kStatusRow);
}

}  // namespace
}  // namespace kistwart
