// Clicks on the stores screen: each acts once, at once, where it was made; where a held button's
// repeats stop.

#include <gtest/gtest.h>

#include "app/editor/editing_loop.h"
#include "support/editor.h"

namespace kistwart {
namespace {

using layout::ButtonAction;
using layout::Cell;
using std::chrono::milliseconds;
using Script = ScriptedBackend;
using testing::button_cell;
using testing::Editor;
using testing::raise_arrow;

// Runs the loop until it leaves, long after everything else.
void run(Editor& e) {
  e.script().at(milliseconds(5000), testing::leaving()).then_leave();
  try {
    editing_loop(e.s());
  } catch (const ScriptEnded&) {
    ADD_FAILURE() << "the loop did not end";
  }
  EXPECT_EQ(e.script().steps_left(), 0u) << "the loop ended early";
}

// The left button down and up at these times, in ms from the start.
struct Click {
  int down, up;
};

// Clicks on ">>" of item 12 (and middle clicks there, and keys bound to nothing typed at these
// times), then Escape: how much the count changed.
int raised_by(const std::vector<Click>& clicks, const std::vector<Click>& middle_clicks = {},
              const std::vector<int>& keys = {}) {
  testing::Editor e;
  const layout::Cell at = raise_arrow(12);
  int last = 0;
  for (const Click& c : clicks) {
    e.script().at(milliseconds(c.down), Script::press(at.row, at.column));
    e.script().at(milliseconds(c.up), Script::release(at.row, at.column));
    last = std::max(last, c.up);
  }
  for (const Click& c : middle_clicks) {
    e.script().at(milliseconds(c.down), Script::press(at.row, at.column, MouseReport::Button::kMiddle));
    e.script().at(milliseconds(c.up), Script::release(at.row, at.column, MouseReport::Button::kMiddle));
  }
  for (int when : keys) e.script().at(milliseconds(when), Script::key(Key::character('x')));
  e.script().at(milliseconds(last + 1000), testing::leaving()).then_leave();
  const int before = e.s().base.counts[12];
  editing_loop(e.s());
  EXPECT_EQ(e.script().steps_left(), 0u) << "Escape was not read";
  return e.s().base.counts[12] - before;
}

std::vector<Click> clicks_at(int count, int per_second, int length) {
  std::vector<Click> clicks;
  for (int i = 0; i < count; ++i) clicks.push_back({i * 1000 / per_second, i * 1000 / per_second + length});
  return clicks;
}

TEST(ClickTiming, AClickActsOnceHoweverLongAndAHeldButtonRepeatsAfterADelay) {
  const struct {
    const char* what;
    std::vector<Click> clicks;
    int change;
  } cases[] = {
      {"a 0.05 s click", {{0, 50}}, 1},
      {"a 0.15 s click", {{0, 150}}, 1},
      {"a 0.25 s click", {{0, 250}}, 1},
      {"a 0.35 s click", {{0, 350}}, 1},
      {"a click late in a wait", {{170, 230}}, 1},
      {"held 1 s: the press, then every 0.1 s from 0.4 s on", {{0, 1000}}, 7},
      {"15 clicks at 20 a second", clicks_at(15, 20, 25), 15},
      {"15 clicks at 5 a second", clicks_at(15, 5, 120), 15},
      {"two clicks within one wait", {{0, 20}, {40, 60}}, 2},
  };
  for (const auto& c : cases) EXPECT_EQ(raised_by(c.clicks), c.change) << c.what;
}

TEST(ClickTiming, AMiddleClickLeavesAHeldRepeatGoing) {
  EXPECT_EQ(raised_by({{0, 1000}}, {{550, 600}, {700, 720}}), 7);
}

TEST(ClickTiming, KeysTypedWhileAButtonIsHeldDoNotHurryItsRepeat) {
  EXPECT_EQ(raised_by({{0, 1000}}, {}, {450, 520, 610, 680, 790, 860}), 7);
}

TEST(ClickTiming, APressActsWhereItWasMadeWhenAMoveFollowsInTheSameWait) {
  // ">>" on the list's last row, then down onto a button before the wait is over.
  const struct {
    int item;
    ButtonAction onto;
  } cases[] = {{87, ButtonAction::kQuit}, {43, ButtonAction::kPrevBase}};
  for (const auto& c : cases) {
    testing::Editor e;
    const layout::Cell arrow = raise_arrow(c.item);
    const layout::Cell button{layout::kButtonRow, arrow.column};
    ASSERT_EQ(layout::button_at(button.row, button.column), c.onto);
    e.script().then([&](Devices& d) {
      d.mouse.report({MouseReport::Kind::kPress, MouseReport::Button::kLeft, arrow.row, arrow.column});
      d.mouse.report({MouseReport::Kind::kMotion, MouseReport::Button::kLeft, button.row, button.column});
      d.mouse.report({MouseReport::Kind::kRelease, MouseReport::Button::kLeft, button.row, button.column});
    });
    e.script().then_idle(2).then_leave();
    const auto item = static_cast<std::size_t>(c.item);
    const int before = e.s().base.counts[item];
    editing_loop(e.s());
    EXPECT_EQ(e.script().steps_left(), 0u) << "left before Escape, item " << c.item;
    EXPECT_EQ(e.s().base.counts[item], before + 1) << "item " << c.item;
    EXPECT_EQ(e.count_text(c.item), " " + std::to_string(before + 1) + "  ") << "item " << c.item;
  }
}

// The press, and a drag with the button held to another cell 0.45 s on, after the first repeat.
void press_and_drag(Editor& e, Cell press, Cell drag, milliseconds release) {
  auto held_at = [](Cell cell) {
    return Script::report({MouseReport::Kind::kMotion, MouseReport::Button::kLeft, cell.row, cell.column});
  };
  e.script()
      .at(milliseconds(0), Script::press(press.row, press.column))
      .at(milliseconds(450), held_at(drag))
      .at(milliseconds(900), held_at(press))  // and back: that is no new press
      .at(release, Script::release(press.row, press.column));
}

TEST(HeldButtons, RepeatOnlyWhereThePressWasMadeAndNeverActElsewhere) {
  const struct {
    const char* what;
    Cell press, drag;
    int item;  // whose count the press and its repeat at 0.4 s change
    int change;
  } cases[] = {
      {"dragged off >> onto the item below", raise_arrow(12), raise_arrow(13), 12, 2},
      {"dragged off >> onto Next Base", raise_arrow(43), {layout::kButtonRow, button_cell(ButtonAction::kNextBase).column},
       43, 2},
      {"dragged onto >> from its item's name", testing::line_cell(12), raise_arrow(12), 12, 0},
  };
  for (const auto& c : cases) {
    Editor e;
    auto expected = e.s().base.counts;
    expected[static_cast<std::size_t>(c.item)] = static_cast<std::int16_t>(expected[static_cast<std::size_t>(c.item)] + c.change);
    press_and_drag(e, c.press, c.drag, milliseconds(1500));
    run(e);
    EXPECT_EQ(e.s().base.counts, expected) << c.what;
    EXPECT_EQ(e.s().base_number, 1) << c.what;
  }
}

TEST(HeldButtons, RepeatAllOverTheButtonsHitRange) {
  std::vector<BaseRecord> eight;
  for (char name = '1'; name <= '8'; ++name) eight.push_back(testing::sample_base(std::string(1, name)));
  Editor e(eight);
  const layout::Button& next = layout::button(ButtonAction::kNextBase);
  // Base 2 at the press, 3 at 0.4 s, then 4 and 5 with the pointer at the range's other end.
  press_and_drag(e, {layout::kButtonRow, next.hit_first}, {layout::kButtonRow, next.hit_last}, milliseconds(650));
  run(e);
  EXPECT_EQ(e.s().base_number, 5);
}

TEST(Presses, OutsideTheListAndTheButtonRowDoNothing) {
  const Cell arrow = raise_arrow(0);
  for (const int row : {1, 2, layout::kButtonRow + 1, layout::kStatusRow}) {
    Editor e;
    // Typing waits for item 0, and the pointer ends up on its ">>" column at the list's edge.
    e.script().then_key(Key::character('7')).then_click(row, arrow.column).then_idle();
    e.script().then([&](Devices&) { EXPECT_EQ(e.s().typed, "7") << "row " << row; }).then_key(Key::escape());
    run(e);
    EXPECT_EQ(e.s().base.counts[0], 0) << "row " << row;
  }
}

TEST(Presses, AnyButtonClosesTheHelp) {
  for (const auto button : {MouseReport::Button::kLeft, MouseReport::Button::kRight, MouseReport::Button::kMiddle}) {
    Editor e;
    bool closed = false;
    const Cell arrow = raise_arrow(0);
    e.script().then_key(Key::code(PcKey::kF1)).then_click(arrow.row, arrow.column, button);
    e.script().then([&](Devices& d) {
      std::string shown;
      for (int row = 1; row <= TextConsole::kRows; ++row) shown += d.console.row_text(row);
      closed = shown.find("Keys and clicks") == std::string::npos;
    });
    run(e);
    EXPECT_TRUE(closed) << static_cast<int>(button);
    EXPECT_EQ(e.s().base.counts[0], 0) << "the click that closed the help did more";
  }
}

}  // namespace
}  // namespace kistwart
