#include "app/key_map.h"

#include <gtest/gtest.h>

namespace kistwart {
namespace {

TEST(KeyMap, EachKeyStandsForItsAction) {
  using A = KeyAction;
  const auto code = Key::code;
  const auto character = Key::character;
  const struct {
    Key key;
    std::optional<KeyAction> idle, typing;  // what it does, and while digits are being typed
  } cases[] = {
      {code(PcKey::kUp), A::kMarkUp, A::kMarkUp},
      {code(PcKey::kDown), A::kMarkDown, A::kMarkDown},
      {code(PcKey::kLeft), A::kMarkAcross, A::kMarkAcross},
      {code(PcKey::kRight), A::kMarkAcross, A::kMarkAcross},
      {code(PcKey::kHome), A::kMarkFirst, A::kMarkFirst},
      {code(PcKey::kEnd), A::kMarkLast, A::kMarkLast},
      {character('+'), A::kRaise, A::kRaise},
      {code(PcKey::kKeypadPlus), A::kRaise, A::kRaise},
      {character('-'), A::kLower, A::kLower},
      {code(PcKey::kKeypadMinus), A::kLower, A::kLower},
      {character('0'), A::kType, A::kType},
      {character('5'), A::kType, A::kType},
      {character('9'), A::kType, A::kType},
      {Key::enter(), std::nullopt, A::kSetTyped},
      {Key::backspace(), std::nullopt, A::kTakeBack},
      {code(PcKey::kPageUp), A::kPageUp, A::kPageUp},
      {code(PcKey::kPageDown), A::kPageDown, A::kPageDown},
      {Key::tab(), A::kNextBase, A::kNextBase},
      {code(PcKey::kCtrlPageDown), A::kNextBase, A::kNextBase},
      {code(PcKey::kShiftTab), A::kPrevBase, A::kPrevBase},
      {code(PcKey::kCtrlPageUp), A::kPrevBase, A::kPrevBase},
      {Key::ctrl('s'), A::kSave, A::kSave},
      {code(PcKey::kF2), A::kSave, A::kSave},
      {character('q'), A::kQuit, A::kQuit},
      {code(PcKey::kF10), A::kQuit, A::kQuit},
      {code(PcKey::kF1), A::kHelp, A::kHelp},
      {character('?'), A::kHelp, A::kHelp},
      {Key::escape(), A::kEscape, A::kEscape},
      // Bound to nothing: they do as ever.
      {character('x'), std::nullopt, std::nullopt},
      {character('Q'), std::nullopt, std::nullopt},
      {character(' '), std::nullopt, std::nullopt},
      {character('/'), std::nullopt, std::nullopt},  // either side of the digits
      {character(':'), std::nullopt, std::nullopt},
      {code(PcKey::kInsert), std::nullopt, std::nullopt},
      {code(PcKey::kCtrl2), std::nullopt, std::nullopt},
      {code(static_cast<PcKey>('+')), std::nullopt, std::nullopt},  // a code is no character
      {code(static_cast<PcKey>('0')), std::nullopt, std::nullopt},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(key_action(c.key, false), c.idle) << c.key;
    EXPECT_EQ(key_action(c.key, true), c.typing) << c.key << " while typing";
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
