/*
 * Pins down which number stands for a key and how a key is printed. A Key holds either a character
 * or a PcKey code, and the two never compare equal. The function key and Alt lookups are held
 * against tables of plain numbers, and the last table prints keys of both sorts through
 * operator<<.
 */
#include "platform/input/key.h"

#include <gtest/gtest.h>

#include <sstream>

namespace kistwart {
namespace {

TEST(Key, ACharacterAndACodeOfTheSameNumberDiffer) {
  const Key character = Key::character(72);
  const Key code = Key::code(PcKey::kUp);
  EXPECT_NE(character, code);
  EXPECT_EQ(character.as_character(), 72);
  EXPECT_EQ(character.as_code(), std::nullopt);
  EXPECT_EQ(code.as_code(), PcKey::kUp);
  EXPECT_EQ(code.as_character(), std::nullopt);
  // Ctrl with a letter is a character, not a code: the letter's place in the alphabet, so 's', the
  // 19th, gives 19.
  EXPECT_EQ(Key::ctrl('s'), Key::character(19));
  EXPECT_EQ(Key::ctrl('a'), Key::character(1));
  EXPECT_EQ(Key::ctrl('z'), Key::character(26));
}

TEST(Key, FunctionKeysByNumber) {
  // F1 to F10 run on from 59, but F11 jumps to 133, so a plain number + 58 would fail from there
  // on.
  const std::pair<int, int> cases[] = {{1, 59}, {2, 60}, {10, 68}, {11, 133}, {12, 134}};
  for (const auto& [number, code] : cases) {
    EXPECT_EQ(static_cast<int>(function_key(number)), code) << "F" << number;
  }
}

TEST(Key, CtrlMakesOtherKeysOfThePageKeysOnly) {
  EXPECT_EQ(with_ctrl(PcKey::kPageUp), PcKey::kCtrlPageUp);
  EXPECT_EQ(with_ctrl(PcKey::kPageDown), PcKey::kCtrlPageDown);
  // Codes with no Ctrl form come back unchanged, and so does one that already is a Ctrl form.
  for (PcKey code : {PcKey::kUp, PcKey::kHome, PcKey::kDelete, PcKey::kF1, PcKey::kCtrlPageUp}) {
    EXPECT_EQ(with_ctrl(code), code) << Key::code(code);
  }
}

TEST(Key, AltCodesOfTheKeyboardsRows) {
  const struct {
    char character;
    // No value means that Alt with this character has no code, so callers must test before they
    // dereference.
    std::optional<int> code;
  } cases[] = {
      {'q', 16}, {'p', 25}, {'a', 30}, {'l', 38}, {'z', 44}, {'m', 50}, {'Q', 16}, {'M', 50},
      {'1', 120}, {'9', 128}, {'0', 129}, {'-', 130}, {'=', 131},
      {'[', std::nullopt}, {'!', std::nullopt}, {' ', std::nullopt}, {'\r', std::nullopt},
  };
  for (const auto& c : cases) {
    const auto code = alt_code(static_cast<std::uint8_t>(c.character));
    EXPECT_EQ(code ? std::optional<int>(static_cast<int>(*code)) : std::nullopt, c.code) << c.character;
  }
}

TEST(Key, NamesForMessages) {
  // A space and bytes beyond ASCII print as numbers, since quotes would show nothing useful; 28
  // lies past Ctrl+Z, which is 26.
  const std::pair<Key, const char*> cases[] = {
      {Key::character('a'), "'a'"},
      {Key::character(' '), "#32"},
      {Key::character(0x84), "#132"},
      {Key::enter(), "Enter"},
      {Key::tab(), "Tab"},
      {Key::backspace(), "Backspace"},
      {Key::escape(), "Escape"},
      {Key::ctrl('s'), "Ctrl+S"},
      {Key::character(28), "#28"},
      {Key::code(PcKey::kUp), "Up"},
      {Key::code(PcKey::kF10), "F10"},
      {Key::code(PcKey::kF12), "F12"},
      {Key::code(PcKey::kCtrlPageUp), "Ctrl+PgUp"},
      {Key::code(PcKey::kKeypadPlus), "keypad +"},
      {Key::code(*alt_code('x')), "Alt+X"},
      {Key::code(*alt_code('=')), "Alt+="},
      {Key::code(static_cast<PcKey>(200)), "code 200"},
  };
  for (const auto& [key, name] : cases) {
    std::ostringstream printed;
    printed << key;
    EXPECT_EQ(printed.str(), name);
  }
}

}  // namespace
}  // namespace kistwart
