#pragma once
// A key as the keyboard buffer holds it: the character typed, or the PC's code of a key that
// types none.

#include <array>
#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>

namespace kistwart {

// The PC's codes for keys without a character: its scan codes, and the codes it gives a key with
// a modifier only where it tells the two apart. The Alt codes come from alt_code().
enum class PcKey : std::uint8_t {
  kCtrl2 = 3,  // what a terminal sends as NUL
  kShiftTab = 15,
  kF1 = 59, kF2, kF3, kF4, kF5, kF6, kF7, kF8, kF9, kF10,
  kHome = 71,
  kUp = 72,
  kPageUp = 73,
  kKeypadMinus = 74,
  kLeft = 75,
  kRight = 77,
  kKeypadPlus = 78,
  kEnd = 79,
  kDown = 80,
  kPageDown = 81,
  kInsert = 82,
  kDelete = 83,
  kCtrlPageDown = 118,
  kCtrlPageUp = 132,
  kF11 = 133,
  kF12 = 134,
};

class Key {
 public:
  // A character: its CP437 byte (printable ASCII or one of the upper 128), or a control code.
  static constexpr Key character(std::uint8_t byte) { return {Kind::kCharacter, byte}; }
  static constexpr Key code(PcKey code) { return {Kind::kCode, static_cast<std::uint8_t>(code)}; }
  static constexpr Key backspace() { return character(8); }
  static constexpr Key tab() { return character(9); }
  static constexpr Key enter() { return character(13); }
  static constexpr Key escape() { return character(27); }
  // Ctrl with a letter (a-z): control codes 1-26.
  static constexpr Key ctrl(char letter) { return character(static_cast<std::uint8_t>(letter - 'a' + 1)); }

  constexpr std::optional<std::uint8_t> as_character() const {
    return kind_ == Kind::kCharacter ? std::optional<std::uint8_t>(value_) : std::nullopt;
  }
  constexpr std::optional<PcKey> as_code() const {
    return kind_ == Kind::kCode ? std::optional<PcKey>(static_cast<PcKey>(value_)) : std::nullopt;
  }

  friend constexpr bool operator==(Key, Key) = default;

 private:
  enum class Kind : std::uint8_t { kCharacter, kCode };
  constexpr Key(Kind kind, std::uint8_t value) : kind_(kind), value_(value) {}
  Kind kind_;
  std::uint8_t value_;
};

// F1 to F12 by number.
constexpr PcKey function_key(int number) {
  return static_cast<PcKey>(number <= 10 ? 58 + number : 122 + number);
}

// Ctrl leaves a key the same key, but for the page keys, which the PC tells apart.
constexpr PcKey with_ctrl(PcKey code) {
  switch (code) {
    case PcKey::kPageUp: return PcKey::kCtrlPageUp;
    case PcKey::kPageDown: return PcKey::kCtrlPageDown;
    default: return code;
  }
}

// The PC's code for Alt with the key of this character: a letter of either case, a digit, '-' or
// '='; none for any other.
constexpr std::optional<PcKey> alt_code(std::uint8_t character) {
  // a b c ... z, as they lie on the PC keyboard's rows.
  constexpr std::array<std::uint8_t, 26> kLetters = {30, 48, 46, 32, 18, 33, 34, 35, 23,
                                                     36, 37, 38, 50, 49, 24, 25, 16, 19,
                                                     31, 20, 22, 47, 17, 45, 21, 44};
  auto code = [](int value) { return std::optional<PcKey>(static_cast<PcKey>(value)); };
  if (character >= 'a' && character <= 'z') return code(kLetters[static_cast<std::size_t>(character - 'a')]);
  if (character >= 'A' && character <= 'Z') return code(kLetters[static_cast<std::size_t>(character - 'A')]);
  if (character >= '1' && character <= '9') return code(120 + (character - '1'));
  if (character == '0') return code(129);
  if (character == '-') return code(130);
  if (character == '=') return code(131);
  return std::nullopt;
}

// The key in a few characters, for messages: 'a', Enter, Ctrl+S, #132, Up, F1, Ctrl+PgUp, Alt+Q.
std::string key_name(Key key);
std::ostream& operator<<(std::ostream& out, Key key);

}  // namespace kistwart
