#include "app/key_map.h"

#include <gtest/gtest.h>

namespace kistwart {
namespace {

std::string name(std::string_view key) {
  if (key.size() == 2 && key[0] == '\0') return "scan " + std::to_string(static_cast<unsigned char>(key[1]));
  return "#" + std::to_string(static_cast<unsigned char>(key[0]));
}

TEST(KeyMap, EachKeyStandsForItsAction) {
  using A = KeyAction;
  const struct {
    std::string_view key;
    std::optional<KeyAction> idle, typing;  // what it does, and while digits are being typed
  } cases[] = {
      {key::kUp, A::kMarkUp, A::kMarkUp},
      {key::kDown, A::kMarkDown, A::kMarkDown},
      {key::kLeft, A::kMarkAcross, A::kMarkAcross},
      {key::kRight, A::kMarkAcross, A::kMarkAcross},
      {key::kHome, A::kMarkFirst, A::kMarkFirst},
      {key::kEnd, A::kMarkLast, A::kMarkLast},
      {"+", A::kRaise, A::kRaise},
      {key::kKeypadPlus, A::kRaise, A::kRaise},
      {"-", A::kLower, A::kLower},
      {key::kKeypadMinus, A::kLower, A::kLower},
      {"0", A::kType, A::kType},
      {"9", A::kType, A::kType},
      {key::kEnter, std::nullopt, A::kSetTyped},
      {key::kBackspace, std::nullopt, A::kTakeBack},
      {key::kPageUp, A::kPageUp, A::kPageUp},
      {key::kPageDown, A::kPageDown, A::kPageDown},
      {key::kTab, A::kNextBase, A::kNextBase},
      {key::kCtrlPageDown, A::kNextBase, A::kNextBase},
      {key::kShiftTab, A::kPrevBase, A::kPrevBase},
      {key::kCtrlPageUp, A::kPrevBase, A::kPrevBase},
      {key::kCtrlS, A::kSave, A::kSave},
      {key::kF2, A::kSave, A::kSave},
      {"q", A::kQuit, A::kQuit},
      {key::kF10, A::kQuit, A::kQuit},
      {key::kF1, A::kHelp, A::kHelp},
      {"?", A::kHelp, A::kHelp},
      {key::kEscape, A::kEscape, A::kEscape},
      // Bound to nothing: they do as ever.
      {"x", std::nullopt, std::nullopt},
      {"Q", std::nullopt, std::nullopt},
      {" ", std::nullopt, std::nullopt},
      {std::string_view("\0\x52", 2), std::nullopt, std::nullopt},  // Insert
      {key::kF1.substr(0, 1), std::nullopt, std::nullopt},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(key_action(c.key, false), c.idle) << name(c.key);
    EXPECT_EQ(key_action(c.key, true), c.typing) << name(c.key) << " while typing";
  }
}

TEST(KeyMap, HelpLinesKeepTheKeysInAColumn) {
  const std::vector<std::string> lines = key_help_lines();
  ASSERT_EQ(lines.size(), kKeyHelp.size());
  for (std::size_t i = 0; i < lines.size(); ++i) {
    EXPECT_EQ(lines[i].substr(0, kKeyHelp[i].keys.size()), kKeyHelp[i].keys);
    EXPECT_EQ(lines[i].substr(kHelpKeysWidth), kKeyHelp[i].does) << lines[i];
    EXPECT_LE(lines[i].size(), 72u) << lines[i];
  }
}

}  // namespace
}  // namespace kistwart
