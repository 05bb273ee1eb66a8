// One mark for the mouse and the keys.

#include <gtest/gtest.h>

#include "app/editor/editing_loop.h"
#include "support/editor.h"

namespace kistwart {
namespace {

using layout::ButtonAction;
using testing::button_cell;
using testing::Editor;
using testing::run_loop;
using testing::line_cell;

constexpr Key kPlus = Key::character('+');


TEST(OneMark, AMotionOverTheListMovesTheMarkAtOnce) {
  Editor e;
  bool moved = false;
  const layout::Cell twenty = line_cell(20, layout::kPageUpStart, 5);
  e.script().then_move(twenty.row, twenty.column).then([&](Devices&) {
    moved = e.marked(20) && !e.marked(0);
  });
  run_loop(e);
  EXPECT_TRUE(moved) << "the mark did not follow the pointer";
  EXPECT_EQ(e.s().mark, 20);
}

TEST(OneMark, KeysActOnTheItemUnderARestingPointerAndLeaveThePointerThere) {
  const layout::Cell twenty = line_cell(20, layout::kPageUpStart, 5);
  for (const bool same_wait : {false, true}) {
    Editor e;
    if (same_wait) {
      // The motion and the key arrive together: the key still acts on the item under the pointer.
      e.script().then([&](Devices& d) {
        d.mouse.report({MouseReport::Kind::kMotion, MouseReport::Button::kNone, twenty.row, twenty.column});
        d.keys.push(kPlus);
      });
    } else {
      e.script().then_move(twenty.row, twenty.column).then_key(kPlus);
    }
    run_loop(e);
    EXPECT_EQ(e.s().base.counts[20], 20 + 1) << same_wait;
    EXPECT_EQ(e.s().base.counts[0], 0) << same_wait;
    EXPECT_EQ(e.rig_.devices.mouse.pointer_row(), twenty.row) << same_wait;
    EXPECT_EQ(e.rig_.devices.mouse.pointer_column(), twenty.column) << same_wait;
  }
}

TEST(OneMark, OffTheListTheMarkStaysAndKeysActOnIt) {
  const layout::Cell twenty = line_cell(20);
  const layout::Cell save = button_cell(ButtonAction::kSave);
  const struct {
    const char* what;
    std::function<void(ScriptedBackend&)> leave_the_list;
  } cases[] = {
      {"onto the row under the list", [](ScriptedBackend& s) { s.then_move(layout::kLastListRow + 1, 10); }},
      {"a click on SAVE Base", [&](ScriptedBackend& s) { s.then_click(save.row, save.column); }},
      {"onto the status line", [](ScriptedBackend& s) { s.then_move(layout::kStatusRow, 70); }},
  };
  for (const auto& c : cases) {
    Editor e;
    bool still_marked = false;
    e.script().then_move(twenty.row, twenty.column);
    c.leave_the_list(e.script());
    e.script().then([&](Devices&) { still_marked = e.marked(20); }).then_key(kPlus);
    run_loop(e);
    EXPECT_TRUE(still_marked) << c.what;
    EXPECT_EQ(e.s().base.counts[20], 20 + 1) << c.what;
  }
}

TEST(OneMark, APageKeepsTheMarksPlaceOnTheScreen) {
  Editor e;
  const layout::Cell twenty = line_cell(20);
  const layout::Cell down = button_cell(ButtonAction::kPageDown);
  e.script().then_move(twenty.row, twenty.column).then_click(down.row, down.column);
  run_loop(e);
  EXPECT_EQ(e.s().mark, 20 + layout::kPageDownStart);
  EXPECT_TRUE(e.marked(20 + layout::kPageDownStart, layout::kPageDownStart));
}

}  // namespace
}  // namespace kistwart
