// Typed values that no action throws away.

#include <gtest/gtest.h>

#include "app/editor/editing_loop.h"
#include "screen/colours.h"
#include "support/editor.h"

namespace kistwart {
namespace {

using layout::ButtonAction;
using testing::button_cell;
using testing::Editor;
using testing::run_loop;
using testing::line_cell;
using testing::raise_arrow;

constexpr Key kEscape = Key::escape(), kPlus = Key::character('+');


// Item 0's count in base 1 of the file.
int saved_count(const Editor& e) {
  const auto file = e.file();
  const std::size_t at = BaseRecord{}.name.size() + BaseRecord{}.facilities.size();
  return file[at] | file[at + 1] << 8;
}

TEST(TypingIsKept, EveryActionButEscapeFirstSetsTheTypedValue) {
  using Script = ScriptedBackend;
  const layout::Cell save = button_cell(ButtonAction::kSave), down = button_cell(ButtonAction::kPageDown);
  const layout::Cell own_arrow = raise_arrow(0), other = line_cell(20, layout::kPageUpStart, 3);
  const struct {
    const char* what;
    std::function<void(Script&)> then;
    int count;  // of item 0, 0 before, with "12" typed for it
    int saved = 0;
    int mark = 0;
  } cases[] = {
      {"Enter", [](Script& s) { s.then_key(Key::enter()); }, 12},
      {"Escape drops it", [](Script& s) { s.then_key(kEscape); }, 0},
      {"Down", [](Script& s) { s.then_key(Key::code(PcKey::kDown)); }, 12, 0, 1},
      {"Page Down", [](Script& s) { s.then_key(Key::code(PcKey::kPageDown)); }, 12, 0, 8},
      {"the Page Down button", [&](Script& s) { s.then_click(down.row, down.column); }, 12, 0, 8},
      {"+ acts on the new value", [](Script& s) { s.then_key(kPlus); }, 13},
      {"- too", [](Script& s) { s.then_key(Key::character('-')); }, 11},
      {"F2", [](Script& s) { s.then_key(Key::code(PcKey::kF2)); }, 12, 12},
      {"Ctrl+S", [](Script& s) { s.then_key(Key::ctrl('s')); }, 12, 12},
      {"a click on SAVE Base", [&](Script& s) { s.then_click(save.row, save.column); }, 12, 12},
      {"a click on its >>", [&](Script& s) { s.then_click(own_arrow.row, own_arrow.column); }, 13},
      {"a click on another item", [&](Script& s) { s.then_click(other.row, other.column); }, 12, 0, 20},
      {"a motion onto another item", [&](Script& s) { s.then_move(other.row, other.column); }, 12, 0, 20},
      {"a key bound to nothing", [](Script& s) { s.then_key(Key::character('x')); }, 12},
      {"the help", [](Script& s) { s.then_key(Key::code(PcKey::kF1)).then_key(Key::character('x')); }, 12},
  };
  for (const auto& c : cases) {
    Editor e;
    e.script().then_key(Key::character('1')).then_key(Key::character('2'));
    c.then(e.script());
    run_loop(e);
    EXPECT_EQ(e.s().base.counts[0], c.count) << c.what;
    EXPECT_EQ(saved_count(e), c.saved) << c.what;
    EXPECT_EQ(e.s().mark, c.mark) << c.what;
    EXPECT_EQ(e.s().typed, "") << c.what;
  }
}

TEST(TypingIsKept, AValueSetByAnotherActionIsDrawnSetAtOnce) {
  using Script = ScriptedBackend;
  const struct {
    const char* what;
    Key key;                   // after "12" typed for item 0; then a look
    std::optional<Key> close;  // what closes what it opened, before a second look
  } cases[] = {
      {"q, which asks", Key::character('q'), std::nullopt},
      {"F10, which asks", Key::code(PcKey::kF10), std::nullopt},
      {"Tab, which asks", Key::tab(), std::nullopt},
      {"the help, beside it", Key::code(PcKey::kF1), Key::character('x')},
      {"the changes list, beside it", Key::character('d'), Key::character('x')},
      {"the overview, closed", Key::code(PcKey::kF4), kEscape},
  };
  for (const auto& c : cases) {
    Editor e;
    std::vector<std::string> shown;
    const auto look = [&](Devices& d) {
      const layout::Cell at = testing::count_cell(0);
      const bool typing_colours = d.console.cell(at.row, at.column + 1).bg == colours::kEdit.background;
      shown.push_back(e.count_text(0) + (typing_colours ? " in the typing colours" : ""));
    };
    e.script().then_key(Key::character('1')).then_key(Key::character('2'));
    e.script().then_after(Script::kDeliberateGap, Script::key(c.key)).then(look);
    if (c.close) e.script().then_after(Script::kDeliberateGap, Script::key(*c.close)).then(look);
    run_loop(e);
    const bool covered = c.key == Key::code(PcKey::kF4);
    EXPECT_EQ(shown.back(), " 12  ") << c.what;
    if (!covered) {
      EXPECT_EQ(shown.front(), " 12  ") << c.what;
    }
    EXPECT_EQ(e.s().base.counts[0], 12) << c.what;
  }
}

TEST(TypingIsKept, APastedValueOfAnyLengthIsRead) {
  Editor e;
  e.script().then([](Devices& d) {
    for (char c : std::string("0000000000000000000005")) d.keys.push(Key::character(static_cast<std::uint8_t>(c)));
    d.keys.push(Key::enter());
  });
  run_loop(e);
  EXPECT_EQ(e.s().base.counts[0], 5);
}

}  // namespace
}  // namespace kistwart
