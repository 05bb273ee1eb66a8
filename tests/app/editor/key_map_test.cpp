#include "app/editor/key_map.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

namespace kistwart {
namespace {

TEST(KeyMap, EachKeyStandsForItsAction) {
  using A = KeyAction;
  const auto code = Key::code;
  const auto character = Key::character;
  const struct {
    Key key;
    std::optional<KeyAction> action;
  } cases[] = {
      {code(PcKey::kUp), A::kMarkUp},
      {code(PcKey::kDown), A::kMarkDown},
      {code(PcKey::kLeft), A::kMarkAcross},
      {code(PcKey::kRight), A::kMarkAcross},
      {code(PcKey::kHome), A::kMarkFirst},
      {code(PcKey::kEnd), A::kMarkLast},
      {character('+'), A::kRaise},
      {code(PcKey::kKeypadPlus), A::kRaise},
      {character('-'), A::kLower},
      {code(PcKey::kKeypadMinus), A::kLower},
      {character('0'), A::kType},
      {character('5'), A::kType},
      {character('9'), A::kType},
      {Key::enter(), A::kSetTyped},  // both bound, also while nothing is typed
      {Key::backspace(), A::kTakeBack},
      {code(PcKey::kPageUp), A::kPageUp},
      {code(PcKey::kPageDown), A::kPageDown},
      {Key::tab(), A::kNextBase},
      {code(PcKey::kCtrlPageDown), A::kNextBase},
      {code(PcKey::kShiftTab), A::kPrevBase},
      {code(PcKey::kCtrlPageUp), A::kPrevBase},
      {Key::ctrl('s'), A::kSave},
      {code(PcKey::kF2), A::kSave},
      {character('q'), A::kQuit},
      {code(PcKey::kF10), A::kQuit},
      {character('u'), A::kUndo},
      {Key::ctrl('r'), A::kRedo},
      // Where Ctrl+Z arrives as a key, with Ctrl+Y; a POSIX terminal stops the program at Ctrl+Z.
      {Key::ctrl('z'), kCtrlZAndYAreKeys ? std::optional(A::kUndo) : std::nullopt},
      {Key::ctrl('y'), kCtrlZAndYAreKeys ? std::optional(A::kRedo) : std::nullopt},
      {code(PcKey::kF3), A::kChanges},
      {character('d'), A::kChanges},
      {code(PcKey::kF4), A::kOverview},
      {character('o'), A::kOverview},
      {character('n'), A::kNames},
      {character('N'), std::nullopt},
      {code(PcKey::kF1), A::kHelp},
      {character('?'), A::kHelp},
      {Key::escape(), A::kEscape},
      // Bound to nothing: they do as ever.
      {character('x'), std::nullopt},
      {character('Q'), std::nullopt},
      {character(' '), std::nullopt},
      {character('/'), std::nullopt},  // either side of the digits
      {character(':'), std::nullopt},
      {code(PcKey::kInsert), std::nullopt},
      {code(PcKey::kCtrl2), std::nullopt},
      {code(static_cast<PcKey>('+')), std::nullopt},  // a code is no character
      {code(static_cast<PcKey>('0')), std::nullopt},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(key_action(c.key), c.action) << c.key;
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
  std::set<KeyAction> told;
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
