// The status line tells once when a change takes the shown base over its stores capacity: by a
// key, a typed value, undo and redo; and again only after the base was back within it.

#include <gtest/gtest.h>

#include "app/editor/editing_loop.h"
#include "screen/colours.h"
#include "support/editor.h"

namespace kistwart {
namespace {

using Script = ScriptedBackend;
using testing::Editor;

constexpr Key kPlus = Key::character('+'), kMinus = Key::character('-');

// Base 1 holds 99.2 of its 100: sixteen Tank/Cannon (6.0) and four of item 0, the marked one (0.8).
std::vector<BaseRecord> nearly_full() {
  std::vector<BaseRecord> bases = Editor::three_bases();
  bases[0].counts.fill(0);
  bases[0].counts[10] = 16;
  bases[0].counts[0] = 4;
  testing::set_general_stores(bases[0], 2);
  return bases;
}

struct Said {
  std::string text;  // the status row, trailing blanks gone
  bool warns;
};

TEST(StoresSpaceWarning, TheStatusLineSaysOnceWhenAChangeTakesTheBaseOver) {
  const auto over = [](std::string_view figure) {
    return "base 1 stores over capacity (" + std::string(figure) + "): no purchases or transfers into it";
  };
  const struct {
    std::vector<Key> keys;
    std::string said;  // empty: the usual line
  } steps[] = {
      {{kPlus}, ""},                      // 100.0: full, not over
      {{kPlus}, over("100.8/100")},       // over
      {{kPlus}, ""},                      // still over: told already
      {{kMinus, kMinus}, ""},             // back within
      {{Key::character('9'), Key::enter()}, over("103.2/100")},  // typed, once set
      {{Key::character('u')}, ""},        // undone: within again
      {{Key::ctrl('r')}, over("103.2/100")},  // redone
  };
  Editor e(nearly_full());
  std::vector<Said> shown;
  const auto look = [&shown](Devices& d) {
    std::string row = d.console.row_text(layout::kStatusRow);
    row.erase(row.find_last_not_of(' ') + 1);
    const Cell& cell = d.console.cell(layout::kStatusRow, 2);
    shown.push_back({row, colours::Colours{cell.fg, cell.bg} == colours::kWarning});
  };
  for (const auto& step : steps) {
    e.script().then([&step, look](Devices& d) {
      look(d);
      for (const Key& key : step.keys) d.keys.push(key);
    });
  }
  e.script().then(look);
  testing::run_loop(e);

  ASSERT_EQ(shown.size(), std::size(steps) + 1);
  for (std::size_t i = 0; i < std::size(steps); ++i) {
    const Said& after = shown[i + 1];
    if (steps[i].said.empty()) {
      EXPECT_EQ(after.text.find("over capacity"), std::string::npos) << i << ": " << after.text;
      EXPECT_FALSE(after.warns) << i;
    } else {
      EXPECT_EQ(after.text, " " + steps[i].said) << i;
      EXPECT_TRUE(after.warns) << i;
    }
  }
}

}  // namespace
}  // namespace kistwart
