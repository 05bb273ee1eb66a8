// The stores screen driven by keys alone, and keys beside the mouse.

#include <gtest/gtest.h>

#include "app/editor/editing_loop.h"
#include "app/editor/key_map.h"
#include "support/editor.h"

namespace kistwart {
namespace {

using layout::ButtonAction;
using testing::Editor;
using testing::line_cell;
using testing::raise_arrow;

constexpr Key kUp = Key::code(PcKey::kUp), kDown = Key::code(PcKey::kDown), kLeft = Key::code(PcKey::kLeft),
              kRight = Key::code(PcKey::kRight), kHome = Key::code(PcKey::kHome), kEnd = Key::code(PcKey::kEnd),
              kPageUp = Key::code(PcKey::kPageUp), kPageDown = Key::code(PcKey::kPageDown),
              kF1 = Key::code(PcKey::kF1), kEscape = Key::escape(), kEnter = Key::enter();
constexpr Key kPlus = Key::character('+'), kMinus = Key::character('-');

// The digits of a number as keys, then one more key.
std::vector<Key> typing(std::string_view number, Key then) {
  std::vector<Key> keys;
  for (char c : number) keys.push_back(Key::character(static_cast<std::uint8_t>(c)));
  keys.push_back(then);
  return keys;
}

// Runs the loop over these keys, typed at a user's pace, then Escape unless the keys leave it
// themselves.
void run(Editor& e, const std::vector<Key>& keys, bool leaves = false) {
  for (Key k : keys) e.script().then_after(ScriptedBackend::kDeliberateGap, ScriptedBackend::key(k));
  if (!leaves) e.script().then_leave();
  try {
    editing_loop(e.s());
  } catch (const ScriptEnded&) {
    ADD_FAILURE() << "the loop did not end";
  }
  EXPECT_EQ(e.script().steps_left(), 0u) << "the loop ended early";
}

TEST(KeyboardOperation, KeysAndTheirEffects) {
  const struct {
    const char* what;
    std::vector<Key> keys;
    std::optional<int> mark;  // the item marked after the keys, where the pointer is too
    int first_shown = 0;
    int base_number = 1;
    int item = 0, change = 0;  // a count's change
    bool saved = false, leaves = false;
  } cases[] = {
      {"the first pass marks item 0", {}, 0},
      {"Down", {kDown}, 1},
      {"Down from a column's end into the other", {kEnd, kHome, kRight, kUp, kDown, kDown}, 45},
      {"Up from the other column's top", {kRight, kUp}, 43},
      {"Up at the first item stays", {kUp}, 0},
      {"Down at the last item stays", {kEnd, kDown}, 87},
      {"Left and Right: the same row of the other column", {kDown, kDown, kRight}, 46},
      {"Left back", {kDown, kLeft, kLeft}, 1},
      {"Home and End", {kDown, kDown, kEnd}, 87},
      {"End on the second page", {kPageDown, kEnd}, 95, 8},
      {"Page Down keeps the pointer's row", {kDown, kPageDown}, 9, 8},
      {"Page Up", {kPageDown, kPageUp, kDown}, 1},
      {.what = "+", .keys = {kDown, kPlus, kPlus}, .mark = 1, .item = 1, .change = 2},
      {.what = "keypad +", .keys = {Key::code(PcKey::kKeypadPlus)}, .mark = 0, .change = 1},
      {.what = "- stops at 0", .keys = {kMinus}, .mark = 0, .change = 0},
      {.what = "keypad -", .keys = {kDown, Key::code(PcKey::kKeypadMinus)}, .mark = 1, .item = 1, .change = -1},
      {.what = "Tab: next base", .keys = {Key::tab()}, .mark = 0, .base_number = 2},
      {.what = "Ctrl+Page Down: next base", .keys = {Key::code(PcKey::kCtrlPageDown), Key::code(PcKey::kCtrlPageDown)},
       .mark = 0, .base_number = 3},
      {.what = "Shift+Tab: previous base", .keys = {Key::tab(), Key::code(PcKey::kShiftTab)}, .mark = 0, .base_number = 1},
      {.what = "Ctrl+Page Up: previous base", .keys = {Key::tab(), Key::tab(), Key::code(PcKey::kCtrlPageUp)},
       .mark = 0, .base_number = 2},
      {.what = "Ctrl+S saves", .keys = {kPlus, Key::ctrl('s')}, .mark = 0, .change = 1, .saved = true},
      {.what = "F2 saves", .keys = {Key::tab(), kPlus, Key::code(PcKey::kF2)}, .mark = 0, .base_number = 2, .change = 1,
       .saved = true},
      {.what = "q quits, asked again after a change", .keys = {kPlus, Key::character('q'), Key::character('q')},
       .mark = 0, .change = 1, .leaves = true},
      {.what = "F10 quits", .keys = {Key::code(PcKey::kF10)}, .mark = 0, .leaves = true},
      {.what = "Escape leaves", .keys = {kEscape}, .mark = 0, .leaves = true},
  };
  for (const auto& c : cases) {
    Editor e;
    const auto before = e.file();
    const int count = e.s().base.counts[static_cast<std::size_t>(c.item)];
    run(e, c.keys, c.leaves);
    EXPECT_EQ(e.s().mark, c.mark) << c.what;
    EXPECT_EQ(e.s().first_shown, c.first_shown) << c.what;
    EXPECT_EQ(e.s().base_number, c.base_number) << c.what;
    EXPECT_EQ(e.s().base.counts[static_cast<std::size_t>(c.item)] - count, c.change) << c.what;
    EXPECT_EQ(e.file() != before, c.saved) << c.what;
    if (c.mark && !c.keys.empty() && !c.leaves) {
      EXPECT_TRUE(e.marked(*c.mark, c.first_shown)) << c.what;
      EXPECT_EQ(e.s().pointer.row, line_cell(*c.mark, c.first_shown).row) << c.what << ": the pointer goes with the mark";
    }
  }
}

TEST(KeyboardOperation, DigitsTypeACountInPlaceThatEnterSets) {
  Editor e;
  std::vector<std::string> shown;
  auto look = [&](Devices&) { shown.push_back(e.count_text(5)); };
  for (int i = 0; i < 5; ++i) e.script().then_key(kDown);
  for (Key k : {Key::character('1'), Key::character('2'), Key::backspace(), Key::character('7'),
                Key::character('3'), Key::character('9')}) {
    e.script().then_key(k).then(look);
  }
  e.script().then_key(kEnter).then(look);
  run(e, {});
  // A fourth digit is typed too, the last ones typed in view; larger than 255 is 255.
  EXPECT_EQ(shown, (std::vector<std::string>{" 1_  ", " 12_ ", " 1_  ", " 17_ ", " 173_", "1739_", " 255 "}));
  EXPECT_EQ(e.s().base.counts[5], 255);
}

TEST(KeyboardOperation, TypedValues) {
  const struct {
    std::vector<Key> keys;
    int count;  // of item 0, 0 before
    const char* what;
  } cases[] = {
      {typing("999", kEnter), 255, "larger than 255 is 255"},
      {typing("1000", kEnter), 255, "so is a fourth digit"},
      {typing("00000000000000000042", kEnter), 42, "leading zeros"},
      {typing("4", kEscape), 0, "Escape drops the typing only"},
      {{Key::character('4'), Key::backspace(), kEnter}, 0, "nothing left to set: Enter does nothing"},
  };
  for (const auto& c : cases) {
    Editor e;
    run(e, c.keys);
    EXPECT_EQ(e.s().base.counts[0], c.count) << c.what;
    EXPECT_EQ(e.count_text(0), " " + std::to_string(c.count) + std::string(c.count < 10 ? 3 : c.count < 100 ? 2 : 1, ' '))
        << c.what;
  }
}

TEST(KeyboardOperation, AKeyBoundToNothingActsAtThePointerAsAClickWould) {
  const layout::Cell next = testing::button_cell(ButtonAction::kNextBase);
  const layout::Cell quit = testing::button_cell(ButtonAction::kQuit);
  const struct {
    const char* what;
    layout::Cell pointer;
    Key key;
    int base_number;
    int first_shown;
    bool leaves;
  } cases[] = {
      {"a letter on Next Base", next, Key::character('x'), 2, 0, false},
      {"a blank on Next Base", next, Key::character(' '), 2, 0, false},
      {"Enter on Next Base, not typing, does nothing", next, kEnter, 1, 0, false},
      {"Backspace on Next Base, not typing, does nothing", next, Key::backspace(), 1, 0, false},
      {"a key without a character does nothing", next, Key::code(PcKey::kInsert), 1, 0, false},
      {"+ on Next Base does only its own action", next, kPlus, 1, 0, false},
      {"Page Down on QUIT/EXIT does only its own action", quit, kPageDown, 1, 8, false},
      {"a letter on QUIT/EXIT", quit, Key::character('x'), 1, 0, true},
  };
  for (const auto& c : cases) {
    Editor e;
    e.script().then_move(c.pointer.row, c.pointer.column);
    run(e, {c.key}, c.leaves);
    EXPECT_EQ(e.s().base_number, c.base_number) << c.what;
    EXPECT_EQ(e.s().first_shown, c.first_shown) << c.what;
  }
}

TEST(KeyboardOperation, TheMarkAndThePointerAreOne) {
  Editor e;
  const layout::Cell arrow = raise_arrow(10);
  e.script().then_move(arrow.row, arrow.column).then_key(Key::character('w'));  // a pass marks item 10
  e.script().then_key(kDown);  // the pointer to item 11's ">>"
  e.script().then_click(arrow.row + 1, arrow.column);
  run(e, {kPlus});
  EXPECT_EQ(e.s().base.counts[11], 11 + 2);
  EXPECT_EQ(e.s().pointer.column, arrow.column);
  EXPECT_EQ(e.rig_.devices.mouse.pointer_column(), arrow.column);
  EXPECT_EQ(e.rig_.devices.mouse.pointer_row(), arrow.row + 1);
}

TEST(KeyboardOperation, AClickHeldOnAfterClosingTheHelpDoesNotRepeat) {
  Editor e;
  const layout::Cell arrow = raise_arrow(0);
  e.script().at(std::chrono::milliseconds(0), ScriptedBackend::key(kF1));
  e.script().at(std::chrono::milliseconds(300), ScriptedBackend::press(arrow.row, arrow.column));
  e.script().at(std::chrono::milliseconds(1500), ScriptedBackend::release(arrow.row, arrow.column));
  e.script().at(std::chrono::milliseconds(1600), testing::leaving()).then_leave();
  run(e, {}, true);
  EXPECT_EQ(e.s().base.counts[0], 0);
}

TEST(KeyboardOperation, TheHelpOverlayShowsEveryKeyAndAnyKeyOrClickClosesIt) {
  for (const bool by_click : {false, true}) {
    Editor e;
    TextConsole::Cells before{}, after{};
    std::string shown;
    e.script().then([&](Devices& d) { before = d.console.cells(); }).then_key(kF1);
    e.script().then([&](Devices& d) {
      for (int row = 1; row <= TextConsole::kRows; ++row) shown += d.console.row_text(row) + "\n";
    });
    if (by_click) {
      const layout::Cell arrow = raise_arrow(0);
      e.script().then_click(arrow.row, arrow.column);
    } else {
      e.script().then_key(kPlus);
    }
    e.script().then([&](Devices& d) { after = d.console.cells(); });
    run(e, {});
    for (const std::string& line : key_help_lines()) EXPECT_NE(shown.find(line), std::string::npos) << line;
    EXPECT_NE(shown.find("Keys and clicks"), std::string::npos);
    EXPECT_EQ(e.s().base.counts[0], 0) << "the key or click that closed the help did more";
    EXPECT_TRUE(before == after) << "the screen under the help was not given back";
  }
}

}  // namespace
}  // namespace kistwart
