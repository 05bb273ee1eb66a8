// Every base at a glance: F4 and o open it over the stores screen; arrows, pages, Enter and
// clicks on counts go from it to a base and an item, asking first where the shown base has
// changes; Escape, F4 and o close it.

#include <gtest/gtest.h>

#include <sstream>

#include "app/editor/editing_loop.h"
#include "screen/colours.h"
#include "screen/overview_layout.h"
#include "support/editor.h"

namespace kistwart {
namespace {

using namespace overview_layout;
using Script = ScriptedBackend;
using testing::Editor;

constexpr Key kF4 = Key::code(PcKey::kF4), kO = Key::character('o'), kUp = Key::code(PcKey::kUp),
              kDown = Key::code(PcKey::kDown), kLeft = Key::code(PcKey::kLeft), kRight = Key::code(PcKey::kRight),
              kHome = Key::code(PcKey::kHome), kEnd = Key::code(PcKey::kEnd), kPageUp = Key::code(PcKey::kPageUp),
              kPageDown = Key::code(PcKey::kPageDown), kEnter = Key::enter(), kEscape = Key::escape(),
              kPlus = Key::character('+');

// The steps at a user's pace, then the loop leaves: Escape closes the overview where it shows,
// and the ones after it leave, also where the first asks.
void run(Editor& e, const std::vector<Script::Step>& steps) {
  for (const Script::Step& step : steps) e.script().then_after(Script::kDeliberateGap, step);
  e.script().then_leave();
  try {
    editing_loop(e.s());
  } catch (const ScriptEnded&) {
    ADD_FAILURE() << "the loop did not end";
  }
}

std::vector<Script::Step> keys(std::initializer_list<Key> pressed) {
  std::vector<Script::Step> steps;
  for (Key k : pressed) steps.push_back(Script::key(k));
  return steps;
}

std::vector<Script::Step> operator+(std::vector<Script::Step> steps, const std::vector<Script::Step>& more) {
  steps.insert(steps.end(), more.begin(), more.end());
  return steps;
}

// The press, and the release, of a slow click on the count of the place-th column (from 0) of
// three: the release comes after the press has jumped.
Script::Step press_count(Place place) {
  const layout::Cell at = *count_cell(place, 0, 3);
  return Script::press(at.row, at.column + 1);
}
Script::Step release_count(Place place) {
  const layout::Cell at = *count_cell(place, 0, 3);
  return Script::release(at.row, at.column + 1);
}

// A click on the count of the place-th column (from 0) of three.
Script::Step click_count(Place place, int first_item = 0) {
  const layout::Cell at = *count_cell(place, first_item, 3);
  return [at](Devices& d) {
    d.mouse.report({MouseReport::Kind::kPress, MouseReport::Button::kLeft, at.row, at.column + 1});
    d.mouse.report({MouseReport::Kind::kRelease, MouseReport::Button::kLeft, at.row, at.column + 1});
  };
}

// Whether the overview shows, from its title.
bool overview_shows(const Devices& d) { return d.console.row_text(kTitleRow).starts_with(" Every base at a glance"); }

std::string status_text(const Devices& d) {
  std::string said = d.console.row_text(layout::kStatusRow);
  said.erase(said.find_last_not_of(' ') + 1);
  return said;
}

TEST(OverviewMode, F4AndOOpenItAndEscapeF4AndOCloseItAsTheStoresScreenWas) {
  for (const Key open : {kF4, kO}) {
    for (const Key close : {kEscape, kF4, kO}) {
      Editor e;
      TextConsole::Cells before{}, after{};
      bool shown = false;
      std::string said;
      run(e, keys({kDown, kDown}) + std::vector<Script::Step>{[&](Devices& d) { before = d.console.cells(); }} +
                 keys({open, kRight, kDown}) +
                 std::vector<Script::Step>{[&](Devices& d) {
                   shown = overview_shows(d);
                   said = status_text(d);
                 }} +
                 keys({close}) + std::vector<Script::Step>{[&](Devices& d) { after = d.console.cells(); }});
      std::ostringstream named;
      named << open << ", then " << close;
      const std::string what = named.str();
      EXPECT_TRUE(shown) << what;
      EXPECT_EQ(said, " GAME_1/BASE.DAT   base 1 of 8   unchanged") << what << ": the status line, but F1";
      EXPECT_TRUE(before == after) << what << ": the stores screen was not given back";
      EXPECT_EQ(e.s().base_number, 1) << what;
      EXPECT_EQ(e.s().mark, 2) << what;
    }
  }
}

TEST(OverviewMode, ArrowsAndPagesMoveTheMarkAndEnterShowsThatBaseWithThatItemMarked) {
  const struct {
    const char* what;
    std::vector<Key> before;  // on the stores screen
    std::vector<Key> moves;   // in the overview, before Enter
    int base_number;
    int mark;
    int first_shown = layout::kPageUpStart;
  } cases[] = {
      {"the mark starts on the stores screen's mark and base", {kDown, kDown}, {}, 1, 2},
      {"Right", {}, {kRight}, 2, 0},
      {"Right stops at the last base", {}, {kRight, kRight, kRight, kRight}, 3, 0},
      {"Left stops at the first", {}, {kRight, kLeft, kLeft}, 1, 0},
      {"Down", {}, {kDown, kDown, kRight}, 2, 2},
      {"Up stops at the first item", {}, {kUp}, 1, 0},
      {"End, then Down on to the next page", {}, {kEnd, kDown}, 1, 44},
      {"Page Down keeps the mark's row", {kDown}, {kPageDown}, 1, 45},
      {"the last page ends with the last item", {}, {kPageDown, kPageDown, kPageDown, kEnd}, 1, 95,
       layout::kPageDownStart},
      {"Page Up", {}, {kPageDown, kPageDown, kPageUp, kHome, kDown}, 1, 45},
      {"Up from a page's top to the page before", {}, {kPageDown, kPageDown, kUp}, 1, 51},
      {"from the stores list's last items", {Key::code(PcKey::kPageDown), kEnd}, {kUp, kRight, kRight}, 3, 94,
       layout::kPageDownStart},
  };
  for (const auto& c : cases) {
    Editor e;
    std::vector<Key> pressed = c.before;
    pressed.push_back(kF4);
    pressed.insert(pressed.end(), c.moves.begin(), c.moves.end());
    pressed.push_back(kEnter);
    std::vector<Script::Step> steps;
    for (Key k : pressed) steps.push_back(Script::key(k));
    bool closed = false;
    steps.push_back([&](Devices& d) { closed = !overview_shows(d); });
    run(e, steps);
    EXPECT_TRUE(closed) << c.what;
    EXPECT_EQ(e.s().base_number, c.base_number) << c.what;
    EXPECT_EQ(e.s().mark, c.mark) << c.what;
    EXPECT_EQ(e.s().first_shown, c.first_shown) << c.what;
    EXPECT_TRUE(e.marked(c.mark, c.first_shown)) << c.what;
    EXPECT_EQ(e.s().pointer.row, testing::line_cell(c.mark, c.first_shown).row) << c.what << ": the pointer on it";
  }
}

TEST(OverviewMode, AClickMarksACountAndOnTheMarkedOneShowsThatBaseWithThatItemMarked) {
  const layout::Cell name{kFirstRow + 7, kNameColumn}, total{kFirstRow + 7, total_column(3)};
  Editor e;
  bool open_after_misses = false, open_after_mark = false;
  run(e, keys({kF4}) +
             std::vector<Script::Step>{Script::press(name.row, name.column), Script::release(name.row, name.column),
                                       Script::press(total.row, total.column), Script::release(total.row, total.column),
                                       [&](Devices& d) { open_after_misses = overview_shows(d); },
                                       click_count({7, 2}), [&](Devices& d) { open_after_mark = overview_shows(d); },
                                       press_count({7, 2}), release_count({7, 2}), Script::key(kPlus)});
  EXPECT_TRUE(open_after_misses);
  EXPECT_TRUE(open_after_mark);
  EXPECT_EQ(e.s().base_number, 3);
  EXPECT_EQ(e.s().mark, 7);
  EXPECT_TRUE(e.marked(7));
  EXPECT_EQ(e.s().base.counts[7], e.bases_[2].counts[7] + 1) << "+ raises the item clicked";
  const layout::Cell line = testing::line_cell(7);
  EXPECT_EQ(e.s().pointer.row, line.row) << "the pointer on it";
}

TEST(OverviewMode, AJumpFromAChangedBaseAsksFirstAsAStepDoes) {
  const std::string question = " base 1 changed: F2 saves it, jump again drops it";
  const struct {
    const char* what;
    std::vector<Script::Step> steps;  // after item 0 was raised and the overview opened
    bool open;                        // the overview still shows after them
    int base_number;
    bool asking;                      // the question stands after them
  } cases[] = {
      {"asked", keys({kRight, kEnter}), true, 1, true},
      {"Enter again", keys({kRight, kEnter, kEnter}), false, 2, false},
      {"a click on the marked count is again", keys({kRight, kEnter}) + std::vector{click_count({0, 1})}, false, 2, false},
      {"a click on another count marks it, and ends the question", keys({kRight, kEnter}) + std::vector{click_count({3, 2})},
       true, 1, false},
      {"a move ends the question", keys({kRight, kEnter, kDown}), true, 1, false},
      {"which then asks anew", keys({kRight, kEnter, kDown, kEnter}), true, 1, true},
      {"Escape ends it too", keys({kRight, kEnter, kEscape}), false, 1, false},
      {"on the shown base nothing is dropped", keys({kDown, kEnter}), false, 1, false},
  };
  for (const auto& c : cases) {
    Editor e;
    bool open = false;
    std::string said;
    run(e, keys({kPlus, kF4}) + c.steps + std::vector<Script::Step>{[&](Devices& d) {
                                               open = overview_shows(d);
                                               said = status_text(d);
                                             }});
    EXPECT_EQ(open, c.open) << c.what;
    EXPECT_EQ(e.s().base_number, c.base_number) << c.what;
    EXPECT_EQ(said == question, c.asking) << c.what << ": " << said;
    if (c.base_number == 1) {
      EXPECT_EQ(e.s().base.counts[0], 1) << c.what << ": the change was dropped";
    }
  }
  Editor e;
  e.s().options.no_ask = true;
  run(e, keys({kPlus, kF4, kRight, kEnter}));
  EXPECT_EQ(e.s().base_number, 2) << "--no-ask";
}

TEST(OverviewMode, AHeldPressActsOnceAndItsRepeatsAreNotAgain) {
  Editor e;
  const layout::Cell at = *count_cell({4, 1}, 0, 3);
  e.script().then_key(kPlus).then_key(kF4);
  e.script()
      .at(std::chrono::milliseconds(500), Script::press(at.row, at.column))  // marks the count
      .at(std::chrono::milliseconds(600), Script::release(at.row, at.column))
      .at(std::chrono::milliseconds(1000), Script::press(at.row, at.column))  // asks, held on
      .at(std::chrono::milliseconds(2000), [&](Devices& d) { EXPECT_EQ(status_text(d).find(" base 1 changed"), 0u); })
      .at(std::chrono::milliseconds(2100), Script::release(at.row, at.column))
      .at(std::chrono::milliseconds(2300), Script::press(at.row, at.column))
      .at(std::chrono::milliseconds(3200), [&](Devices&) {
        EXPECT_EQ(e.s().base_number, 2) << "the new press jumps";
        EXPECT_EQ(e.s().mark, 4);
      })
      .at(std::chrono::milliseconds(3300), Script::release(at.row, at.column))
      .at(std::chrono::milliseconds(3600), testing::leaving()).then_leave();
  editing_loop(e.s());
  EXPECT_FALSE(e.s().stored.differs(e.s().base)) << "the press held on acted on the stores screen";
}

TEST(OverviewMode, TheShownBasesChangesAreMarkedAndEmptySlotsLeaveTheirColumnOut) {
  Editor e({testing::sample_base("Alpha"), BaseRecord{}, testing::sample_base("Gamma")});
  std::string header, changed, unchanged;
  colours::Colours changed_colours{};
  constexpr int width = base_width(2);
  run(e, keys({kDown, kPlus, kPlus, kUp, kF4}) + std::vector<Script::Step>{[&](Devices& d) {
           header = d.console.row_text(kHeaderRow, kFirstBaseColumn, total_column(2) - 1);
           changed = d.console.row_text(kFirstRow + 1, base_column(0, 2), base_column(2, 2) - 1);
           unchanged = d.console.row_text(kFirstRow + 2, base_column(0, 2), base_column(2, 2) - 1);
           const Cell& cell = d.console.cell(kFirstRow + 1, base_column(0, 2));
           changed_colours = {cell.fg, cell.bg};
         }});
  const auto padded = [](std::string left, std::string right) {
    return std::string(static_cast<std::size_t>(width) - left.size(), ' ') + left +
           std::string(static_cast<std::size_t>(width) - right.size(), ' ') + right;
  };
  EXPECT_EQ(header, padded("Alpha ", "Gamma "));
  EXPECT_EQ(changed, padded("3*", "1 ")) << "item 1, raised twice on base 1";
  EXPECT_EQ(unchanged, padded("2 ", "2 "));
  EXPECT_EQ(changed_colours, colours::kEdit);
}

TEST(OverviewMode, ABaseFileThatCannotBeReadLeavesTheStoresScreenAndSaysWhy) {
  Editor e;
  e.s().file->close();
  std::string said;
  bool open = true;
  run(e, keys({kF4}) + std::vector<Script::Step>{[&](Devices& d) {
           open = overview_shows(d);
           said = status_text(d);
         }});
  EXPECT_FALSE(open);
  EXPECT_TRUE(said.starts_with(" GAME_1/BASE.DAT cannot be read now: ")) << said;
}

}  // namespace
}  // namespace kistwart
