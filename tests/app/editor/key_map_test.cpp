#include "app/editor/key_map.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <set>
#include <vector>

namespace kistwart {
namespace {

// Every key of the table reads as its own binding's action, each key is bound once, and the
// keys beside a run of keys or bound keys in another form are bound to nothing.
TEST(KeyMap, EveryBoundKeyReadsAsItsActionOnce) {
  std::vector<Key> bound;
  for (const KeyBinding& binding : kKeyBindings) {
    for (int i = 0; i < binding.run; ++i) {
      const Key key = binding.run == 1 ? binding.key
                                       : Key::character(static_cast<std::uint8_t>(*binding.key.as_character() + i));
      const bool here = !binding.console_only || kCtrlZAndYAreKeys;
      EXPECT_EQ(key_action(key), here ? std::optional(binding.action) : std::nullopt) << key;
      EXPECT_EQ(std::count(bound.begin(), bound.end(), key), 0) << key << " is bound twice";
      bound.push_back(key);
    }
  }
  const Key unbound[] = {
      Key::character('/'), Key::character(':'),                      // either side of the digits
      Key::character('N'), Key::character('Q'), Key::character('x'),  // letters in another case, others
      Key::character(' '), Key::code(PcKey::kInsert), Key::code(PcKey::kCtrl2),
      Key::code(static_cast<PcKey>('+')), Key::code(static_cast<PcKey>('0')),  // a code is no character
  };
  for (Key key : unbound) EXPECT_EQ(key_action(key), std::nullopt) << key;
}

TEST(KeyMap, EveryButtonsActionHasAKey) {
  for (Action action : {Action::kPageUp, Action::kPageDown, Action::kPrevBase, Action::kNextBase, Action::kSave,
                        Action::kQuit}) {
    EXPECT_TRUE(std::any_of(kKeyBindings.begin(), kKeyBindings.end(),
                            [action](const KeyBinding& b) { return b.action == action && !b.console_only; }))
        << static_cast<int>(action);
  }
}

// The words of a help line's keys, as the column lists them.
std::vector<std::string> words_of(const std::string& line) {
  std::string keys = line.substr(0, kHelpKeysWidth);
  keys.erase(keys.find_last_not_of(' ') + 1);
  std::vector<std::string> words;
  for (std::size_t from = 0; from <= keys.size();) {
    const std::size_t comma = std::min(keys.find(", ", from), keys.size());
    words.push_back(keys.substr(from, comma - from));
    from = comma + 2;
  }
  return words;
}

TEST(KeyMap, TheHelpTellsEveryNamedKeyOnceAndEveryActionByANamedKey) {
  const std::vector<std::string> lines = key_help_lines();
  std::multiset<std::string> words, does;
  for (const std::string& line : lines) {
    for (const std::string& word : words_of(line)) words.insert(word);
    does.insert(line.substr(kHelpKeysWidth));
  }
  std::set<Action> told;
  for (const KeyBinding& binding : kKeyBindings) {
    if (binding.console_only && !kCtrlZAndYAreKeys) {
      EXPECT_EQ(words.count(std::string(binding.word)), 0u) << binding.word << " is no key here";
      continue;
    }
    if (!binding.word.empty()) {
      EXPECT_EQ(words.count(std::string(binding.word)), 1u) << binding.word;
      told.insert(binding.action);
    }
    if (!binding.does.empty()) {
      EXPECT_EQ(does.count(std::string(binding.does)), 1u) << binding.does;
    }
  }
  for (const KeyBinding& binding : kKeyBindings) EXPECT_TRUE(told.count(binding.action)) << binding.key;
  // The clicks' lines follow the keys'.
  ASSERT_GE(lines.size(), kClickHelp.size());
  for (std::size_t i = 0; i < kClickHelp.size(); ++i) {
    const std::string& line = lines[lines.size() - kClickHelp.size() + i];
    EXPECT_EQ(words_of(line), std::vector<std::string>{std::string(kClickHelp[i].keys)});
    EXPECT_EQ(line.substr(kHelpKeysWidth), kClickHelp[i].does);
  }
}

TEST(KeyMap, TheSummaryNamesEveryKeyInShortLines) {
  const std::vector<std::string> lines = key_summary_lines();
  std::string all;
  for (const std::string& line : lines) {
    EXPECT_LE(line.size(), 78u) << line;
    all += line + "\n";
  }
  ASSERT_GE(lines.size(), 2u);
  EXPECT_TRUE(lines[0].starts_with("  Mouse: click << or >>: lower or raise a count")) << lines[0];
  for (const KeyBinding& binding : kKeyBindings) {
    if (!binding.does.empty()) {
      EXPECT_FALSE(binding.brief.empty()) << binding.does << " has no brief";
    }
    if (binding.word.empty() || (binding.console_only && !kCtrlZAndYAreKeys)) continue;
    EXPECT_NE(all.find(std::string(binding.word)), std::string::npos) << binding.word << " missing in\n" << all;
  }
  EXPECT_NE(all.find("Up/Down mark an item;"), std::string::npos) << all;
  EXPECT_TRUE(all.ends_with("Escape leaves.\n")) << all;
}

TEST(KeyMap, HelpLinesKeepTheKeysInAColumnAndFitTheOverlay) {
  for (const std::string& line : key_help_lines()) {
    ASSERT_GT(line.size(), kHelpKeysWidth) << line;
    EXPECT_EQ(line[kHelpKeysWidth - 1], ' ') << line;
    EXPECT_NE(line[kHelpKeysWidth], ' ') << line;
    EXPECT_LE(line.size(), 72u) << line;
  }
}

}  // namespace
}  // namespace kistwart
