#pragma once
// The PC keys that the parts of a terminal's key sequences name: the final byte of a cursor key,
// of F1-F4 (F1-F5 on the Linux console) and of the keypad's keys, and the number before '~'
// and the modifier its final byte says.

#include <cstdint>
#include <optional>

#include "platform/input/key.h"

namespace kistwart::terminal_key {

// ESC [ A, ESC O A and their kin.
constexpr std::optional<PcKey> cursor(std::uint8_t final_byte) {
  switch (final_byte) {
    case 'A': return PcKey::kUp;
    case 'B': return PcKey::kDown;
    case 'C': return PcKey::kRight;
    case 'D': return PcKey::kLeft;
    case 'H': return PcKey::kHome;
    case 'F': return PcKey::kEnd;
    default: return std::nullopt;
  }
}

// rxvt's ESC [ a to d (Shift) and ESC O a to d (Ctrl) for the arrows.
constexpr std::optional<PcKey> rxvt_cursor(std::uint8_t final_byte) {
  switch (final_byte) {
    case 'a': return PcKey::kUp;
    case 'b': return PcKey::kDown;
    case 'c': return PcKey::kRight;
    case 'd': return PcKey::kLeft;
    default: return std::nullopt;
  }
}

// ESC O P to ESC O S.
constexpr std::optional<PcKey> f1_to_f4(std::uint8_t final_byte) {
  if (final_byte < 'P' || final_byte > 'S') return std::nullopt;
  return function_key(1 + (final_byte - 'P'));
}

// ESC [ [ A to ESC [ [ E, the Linux console's F1-F5.
constexpr std::optional<PcKey> linux_function_key(std::uint8_t final_byte) {
  if (final_byte < 'A' || final_byte > 'E') return std::nullopt;
  return function_key(1 + (final_byte - 'A'));
}

// ESC [ n ~, of xterm, rxvt and the Linux console alike.
constexpr std::optional<PcKey> tilde(int number) {
  switch (number) {
    case 1: case 7: return PcKey::kHome;
    case 2: return PcKey::kInsert;
    case 3: return PcKey::kDelete;
    case 4: case 8: return PcKey::kEnd;
    case 5: return PcKey::kPageUp;
    case 6: return PcKey::kPageDown;
    case 23: return PcKey::kF11;
    case 24: return PcKey::kF12;
    default: break;
  }
  if (number >= 11 && number <= 15) return function_key(1 + (number - 11));  // F1-F5
  if (number >= 17 && number <= 21) return function_key(6 + (number - 17));  // F6-F10
  return std::nullopt;
}

// The modifier that the final byte after a tilde number says, in xterm's numbers (1 none,
// 2 Shift, 5 Ctrl, 6 both): '~' none, and rxvt's '$' Shift, '^' Ctrl and '@' Ctrl+Shift.
constexpr std::optional<int> tilde_modifier(std::uint8_t final_byte) {
  switch (final_byte) {
    case '~': return 1;
    case '$': return 2;
    case '^': return 5;
    case '@': return 6;
    default: return std::nullopt;
  }
}

// ESC O and a byte, the keypad's keys in application mode: the characters they type, but for
// plus and minus, which keep the PC's keypad codes.
constexpr std::optional<Key> keypad(std::uint8_t final_byte) {
  switch (final_byte) {
    case 'M': return Key::enter();
    case 'X': return Key::character('=');
    case 'j': return Key::character('*');
    case 'k': return Key::code(PcKey::kKeypadPlus);
    case 'l': return Key::character(',');
    case 'm': return Key::code(PcKey::kKeypadMinus);
    case 'n': return Key::character('.');
    case 'o': return Key::character('/');
    default: break;
  }
  if (final_byte < 'p' || final_byte > 'y') return std::nullopt;
  return Key::character(static_cast<std::uint8_t>('0' + (final_byte - 'p')));  // the digits
}

}  // namespace kistwart::terminal_key
