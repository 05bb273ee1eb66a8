// Clicks on the stores screen: where a press acts, and where a held button's repeats stop.

#include <gtest/gtest.h>

#include "app/editing_loop.h"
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
  e.script().at(milliseconds(5000), testing::leaving());
  try {
    editing_loop(e.s());
  } catch (const ScriptEnded&) {
    ADD_FAILURE() << "the loop did not end";
  }
  EXPECT_EQ(e.script().steps_left(), 0u) << "the loop ended early";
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
