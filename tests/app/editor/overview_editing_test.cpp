// The overview edits every base: its keys change the marked count, move units between bases,
// undo across them and save them all in one write; leaving or a jump asks before other bases'
// changes go.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <regex>

#include "app/editor/editing_loop.h"
#include "app/editor/overview_keys.h"
#include "app/editor/saving.h"
#include "support/editor.h"

namespace kistwart {
namespace {

using Script = ScriptedBackend;
using testing::Editor;
using Bytes = std::vector<std::uint8_t>;

constexpr Key kF2 = Key::code(PcKey::kF2), kF4 = Key::code(PcKey::kF4), kDown = Key::code(PcKey::kDown),
              kTab = Key::tab(), kShiftTab = Key::code(PcKey::kShiftTab), kEnter = Key::enter(),
              kEscape = Key::escape();

Key ch(char c) { return Key::character(static_cast<std::uint8_t>(c)); }

// Bases Alpha, Beta and Gamma, item i holding i % 50, with these counts set first.
std::vector<BaseRecord> bases_with(std::initializer_list<std::tuple<int, int, int>> counts) {
  std::vector<BaseRecord> bases = Editor::three_bases();
  for (auto [base, item, count] : counts)
    bases[static_cast<std::size_t>(base - 1)].counts[static_cast<std::size_t>(item)] = static_cast<std::int16_t>(count);
  return bases;
}

// The file with these counts set in it.
Bytes with_counts(Bytes file, std::initializer_list<std::tuple<int, int, int>> counts) {
  for (auto [base, item, count] : counts) {
    const std::size_t at = static_cast<std::size_t>(base - 1) * kRecordSize + record_layout::kCountsAt +
                           static_cast<std::size_t>(item) * 2;
    file[at] = static_cast<std::uint8_t>(count & 0xFF);
    file[at + 1] = static_cast<std::uint8_t>(count >> 8);
  }
  return file;
}

// F4, then the keys at a user's pace, a look at the status line after each, then the loop leaves.
std::vector<std::string> run(Editor& e, const std::vector<Key>& keys) {
  std::vector<std::string> said;
  e.script().then_key(kF4);
  for (Key k : keys) {
    e.script().then_after(Script::kDeliberateGap, Script::key(k)).then([&](Devices& d) {
      std::string row = d.console.row_text(layout::kStatusRow);
      row.erase(row.find_last_not_of(' ') + 1);
      said.push_back(row.substr(1));
    });
  }
  e.script().then_leave();
  editing_loop(e.s());
  return said;
}

TEST(OverviewEditing, KeysChangeTheMarkedCountOfAnyBaseWithinItsRange) {
  const struct {
    const char* what;
    std::initializer_list<std::tuple<int, int, int>> before;
    std::initializer_list<Key> keys;  // then F2
    std::initializer_list<std::tuple<int, int, int>> after;
  } cases[] = {
      {"+ on the base beside, by Tab", {}, {kTab, ch('+')}, {{2, 0, 1}}},
      {"- at 0 stays 0", {}, {ch('-')}, {}},
      {"+ at 255 stays 255", {{3, 0, 255}}, {kTab, kTab, ch('+')}, {}},
      {"digits and Enter", {}, {kTab, kTab, kDown, ch('4'), ch('2'), kEnter}, {{3, 1, 42}}},
      {"a typed value past 255 is 255", {}, {kTab, ch('9'), ch('9'), ch('9'), kEnter}, {{2, 0, 255}}},
      {"a typed value is set by the next key", {}, {ch('7'), kDown}, {{1, 0, 7}}},
      {"Shift+Tab back", {}, {kTab, kTab, kShiftTab, ch('+')}, {{2, 0, 1}}},
  };
  for (const auto& c : cases) {
    Editor e(bases_with(c.before));
    const Bytes before = e.file();
    std::vector<Key> keys(c.keys);
    keys.push_back(kF2);
    run(e, keys);
    EXPECT_EQ(e.file(), with_counts(before, c.after)) << c.what;
  }
}

TEST(OverviewEditing, LessAndGreaterMoveUnitsToTheBaseBesideAndNeverPastTheRange) {
  const struct {
    const char* what;
    std::initializer_list<std::tuple<int, int, int>> before;
    std::initializer_list<Key> keys;  // on item 0 of base 1; then F2
    std::initializer_list<std::tuple<int, int, int>> after;
    std::string said;  // after the move
  } cases[] = {
      {"one to the right", {{1, 0, 5}}, {ch('>')}, {{1, 0, 4}, {2, 0, 1}}, ""},
      {"a number before it moves that many", {{1, 0, 30}}, {ch('2'), ch('0'), ch('>')}, {{1, 0, 10}, {2, 0, 20}}, ""},
      {"the mark goes along: two steps right", {{1, 0, 5}}, {ch('>'), ch('>')}, {{1, 0, 4}, {3, 0, 1}}, ""},
      {"back to the left", {{2, 0, 5}}, {kTab, ch('<')}, {{1, 0, 1}, {2, 0, 4}}, ""},
      {"no base to the left", {{1, 0, 5}}, {ch('<')}, {}, "no base to the left"},
      {"no more than it holds", {{1, 0, 3}}, {ch('9'), ch('>')}, {{1, 0, 0}, {2, 0, 3}}, "moved 3 of 9: base 1 has none left"},
      {"none from a base that holds none", {}, {ch('>')}, {}, "nothing moved: base 1 has none left"},
      {"none into 255", {{1, 0, 5}, {2, 0, 255}}, {ch('>')}, {}, "nothing moved: base 2 holds 255"},
  };
  for (const auto& c : cases) {
    Editor e(bases_with(c.before));
    const Bytes before = e.file();
    std::vector<Key> keys(c.keys);
    keys.push_back(kF2);
    const std::vector<std::string> said = run(e, keys);
    const std::string& moved = said.at(c.keys.size() - 1);
    if (!c.said.empty()) {
      EXPECT_TRUE(moved.starts_with(c.said)) << c.what << ": " << moved;
    }
    // The totals never change for a move: the counts go from one base to another.
    EXPECT_EQ(e.file(), with_counts(before, c.after)) << c.what;
  }
}

TEST(OverviewEditing, UndoAndRedoTakeBackOneChangeOrOneMoveAcrossBases) {
  Editor e(bases_with({{1, 0, 5}}));
  const Bytes before = e.file();
  const auto said = run(e, {ch('>'), ch('+'), ch('u'), ch('u'), Key::ctrl('r'), kF2});
  const auto note = [&said](std::size_t i) { return said.at(i).substr(0, said.at(i).find("   ")); };
  EXPECT_EQ(note(2), "undone: Stingray Raketenwerfer 2 -> 1 (base 2)") << "the + on base 2";
  EXPECT_EQ(note(3), "undone: Stingray Raketenwerfer 1 -> 0 (base 2), 4 -> 5 (base 1)") << "the move";
  EXPECT_EQ(note(4), "redone: Stingray Raketenwerfer 5 -> 4 (base 1), 0 -> 1 (base 2)");
  EXPECT_EQ(e.file(), with_counts(before, {{1, 0, 4}, {2, 0, 1}}));
}

TEST(OverviewEditing, LeavingOrAJumpAsksBeforeOtherBasesChangesGoAndAJumpCarriesThatBasesOwn) {
  const struct {
    const char* what;
    std::initializer_list<Key> keys;  // after F4, + on base 2 (Tab +)
    std::string question;             // after the first of the keys; empty: none
    int base_number;                  // shown after the keys
    int base_2_item_0;                // as the editor holds base 2 after them, where it shows it
  } cases[] = {
      {"Escape asks, Escape again drops", {kEscape, kEscape}, "base 2 changed: F2 saves it, Escape again drops it", 1, 0},
      {"F4 asks too", {kF4, ch('o')}, "base 2 changed: F2 saves it, F4 again drops it", 1, 0},
      {"a jump to another base asks", {kTab, kEnter, kEnter}, "base 2 changed: F2 saves it, jump again drops it", 3, 0},
      {"a jump to base 2 keeps its change", {kEnter}, "", 2, 1},
  };
  for (const auto& c : cases) {
    Editor e;
    const Bytes before = e.file();
    std::vector<Key> keys{kTab, ch('+')};
    keys.insert(keys.end(), c.keys);
    std::vector<std::string> said;
    e.script().then_key(kF4);
    for (Key k : keys) {
      e.script().then_after(Script::kDeliberateGap, Script::key(k)).then([&](Devices& d) {
        said.push_back(d.console.row_text(layout::kStatusRow));
      });
    }
    int shown = 0, count = -1;
    e.script().then([&](Devices&) {
      shown = e.s().base_number;
      count = e.s().base_number == 2 ? e.s().base.counts[0] : 0;
    });
    e.script().then_leave();
    editing_loop(e.s());
    const auto asked = std::find_if(said.begin(), said.end(), [](const std::string& row) {
      return row.find(" again ") != std::string::npos;
    });
    if (c.question.empty()) {
      EXPECT_EQ(asked, said.end()) << c.what << ": " << *asked;
    } else {
      ASSERT_NE(asked, said.end()) << c.what;
      EXPECT_TRUE(asked->starts_with(" " + c.question)) << c.what << ": " << *asked;
    }
    EXPECT_EQ(shown, c.base_number) << c.what;
    EXPECT_EQ(count, c.base_2_item_0) << c.what;
    EXPECT_TRUE(e.s().other_bases.empty()) << c.what << ": outside the overview only the shown base is held";
    EXPECT_EQ(e.file(), before) << c.what << ": nothing written";
  }
}

TEST(OverviewEditing, F2SavesEveryChangedBaseInOneWriteAfterTheBackup) {
  Editor e(bases_with({{1, 5, 20}}));
  keep_file_as_read(e.s());
  const Bytes before = e.file();
  // Two of base 1's item 5 on to base 3 by way of base 2, then base 2's raised; then saved.
  const auto said = run(e, {kDown, kDown, kDown, kDown, kDown, ch('2'), ch('>'), ch('2'), ch('>'), kShiftTab,
                            ch('+'), kF2});
  EXPECT_EQ(e.file(), with_counts(before, {{1, 5, 18}, {2, 5, 6}, {3, 5, 7}}))
      << "only the changed counts differ";
  EXPECT_TRUE(std::regex_search(said.back(), std::regex(R"(^saved bases 1, 2, 3 \d\d:\d\d:\d\d, backup BASE\.BAK)")))
      << said.back();
  EXPECT_EQ(testing::read_file((std::filesystem::path(e.path_).parent_path() / "BASE.BAK").string()), before);
}

TEST(OverviewEditing, AMoveThatTakesABaseOverItsCapacitySaysSoOnce) {
  constexpr int kTank = 10;  // 6.0 a unit
  std::vector<BaseRecord> bases = Editor::three_bases();
  for (BaseRecord& base : bases) {
    base.counts = {};
    testing::set_general_stores(base, 1, 0);  // room for 50
  }
  bases[0].counts[kTank] = 2;
  bases[1].counts[kTank] = 8;  // 48.0 of 50
  Editor e(bases);
  std::vector<std::string> said;
  e.script().then_key(kF4);
  for (int i = 0; i < kTank; ++i) e.script().then_key(kDown);
  for (Key k : {ch('>'), ch('<'), ch('>')}) {
    e.script().then_after(Script::kDeliberateGap, Script::key(k)).then([&](Devices& d) {
      said.push_back(d.console.row_text(layout::kStatusRow).substr(1));
    });
  }
  e.script().then_leave();
  editing_loop(e.s());
  ASSERT_EQ(said.size(), 3u);
  EXPECT_TRUE(said[0].starts_with("base 2 stores over capacity (54.0/50)")) << said[0];
  EXPECT_EQ(said[1].find("over capacity"), std::string::npos) << "back within it: " << said[1];
  EXPECT_TRUE(said[2].starts_with("base 2 stores over capacity (54.0/50)")) << "taken over again: " << said[2];
}

TEST(OverviewEditing, TheChangesListTellsEveryChangedBase) {
  Editor e(bases_with({{1, 0, 5}}));
  std::string shown;
  e.script().then_key(kF4).then_after(Script::kDeliberateGap, Script::key(ch('>')));
  e.script().then_after(Script::kDeliberateGap, Script::key(Key::code(PcKey::kF3))).then([&](Devices& d) {
    for (int row = 1; row <= TextConsole::kRows; ++row) shown += d.console.row_text(row) + "\n";
  });
  e.script().then_key(ch('x')).then_leave();
  editing_loop(e.s());
  for (const char* line : {"Changes of every base against the file", "base 1:", "base 2:", "Stingray Raketenwerfer"}) {
    EXPECT_NE(shown.find(line), std::string::npos) << line << " in:\n" << shown;
  }
  EXPECT_LT(shown.find("base 1:"), shown.find("base 2:"));
}

TEST(OverviewEditing, TheKeyLineFitsItsRow) {
  const std::string line = overview_key_line();
  EXPECT_LE(line.size(), static_cast<std::size_t>(TextConsole::kColumns)) << line;
  for (const char* key : {"Arrows", "+-", "0-9", "<>", "Enter", "F2", "u undo", "Esc"}) {
    EXPECT_NE(line.find(key), std::string::npos) << key;
  }
}

}  // namespace
}  // namespace kistwart
