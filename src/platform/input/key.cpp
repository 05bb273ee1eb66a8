/*
 * Turns a key into the short text that messages show, taking one path for typed characters and
 * another for PC codes, with a numeric fallback on both so that no key is left without a name.
 */
#include "platform/input/key.h"

#include <ostream>
#include <string_view>
#include <utility>

namespace kistwart {
namespace {

// The named bytes must come first: 8, 9 and 13 also lie in 1-26, so Ctrl+H reads as Backspace.
std::string character_name(std::uint8_t byte) {
  switch (byte) {
    case 8: return "Backspace";
    case 9: return "Tab";
    case 13: return "Enter";
    case 27: return "Escape";
    default: break;
  }
  // Byte 19 gives 'A' + 18, so Ctrl+S.
  if (byte >= 1 && byte <= 26) return "Ctrl+" + std::string(1, static_cast<char>('A' + byte - 1));
  if (byte > ' ' && byte < 0x7F) return "'" + std::string(1, static_cast<char>(byte)) + "'";
  return "#" + std::to_string(byte);  // a blank, a control code without a name, CP437's upper half
}

std::string code_name(PcKey code) {
  constexpr std::pair<PcKey, std::string_view> kNames[] = {
      {PcKey::kCtrl2, "Ctrl+2"},          {PcKey::kShiftTab, "Shift+Tab"},
      {PcKey::kHome, "Home"},             {PcKey::kUp, "Up"},
      {PcKey::kPageUp, "PgUp"},           {PcKey::kKeypadMinus, "keypad -"},
      {PcKey::kLeft, "Left"},             {PcKey::kRight, "Right"},
      {PcKey::kKeypadPlus, "keypad +"},   {PcKey::kEnd, "End"},
      {PcKey::kDown, "Down"},             {PcKey::kPageDown, "PgDn"},
      {PcKey::kInsert, "Insert"},         {PcKey::kDelete, "Delete"},
      {PcKey::kCtrlPageDown, "Ctrl+PgDn"}, {PcKey::kCtrlPageUp, "Ctrl+PgUp"},
  };
  for (const auto& [named, name] : kNames) {
    if (named == code) return std::string(name);
  }
  for (int number = 1; number <= 12; ++number) {
    if (function_key(number) == code) return "F" + std::to_string(number);
  }
  // Inverts alt_code by trying its characters; capitals suffice, since both cases share a code: 16
  // is found at Q.
  for (std::uint8_t c : std::string_view("ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789-=")) {
    if (alt_code(c) == code) return "Alt+" + std::string(1, static_cast<char>(c));
  }
  return "code " + std::to_string(static_cast<int>(code));
}

}  // namespace

std::string key_name(Key key) {
  if (auto byte = key.as_character()) return character_name(*byte);
  // A key that is no character is a code, so as_code() holds a value here.
  return code_name(*key.as_code());
}

std::ostream& operator<<(std::ostream& out, Key key) { return out << key_name(key); }

}  // namespace kistwart
