#include "platform/input/console_events.h"

#include <algorithm>
#include <array>
#include <utility>

#include "platform/display/cp437.h"
#include "platform/input/keyboard.h"

namespace kistwart {
namespace {

// Virtual key codes, as the console API numbers them.
constexpr std::uint16_t kVkTab = 0x09;
constexpr std::uint16_t kVkMenu = 0x12;  // Alt
constexpr std::uint16_t kVkEscape = 0x1B;
constexpr std::uint16_t kVkPageUp = 0x21;
constexpr std::uint16_t kVkPageDown = 0x22;
constexpr std::uint16_t kVkEnd = 0x23;
constexpr std::uint16_t kVkHome = 0x24;
constexpr std::uint16_t kVkLeft = 0x25;
constexpr std::uint16_t kVkUp = 0x26;
constexpr std::uint16_t kVkRight = 0x27;
constexpr std::uint16_t kVkDown = 0x28;
constexpr std::uint16_t kVkInsert = 0x2D;
constexpr std::uint16_t kVkDelete = 0x2E;
constexpr std::uint16_t kVk2 = 0x32;
constexpr std::uint16_t kVkF1 = 0x70;
constexpr std::uint16_t kVkF12 = 0x7B;

constexpr std::uint32_t kAlt = console_keys::kLeftAlt | console_keys::kRightAlt;
constexpr std::uint32_t kCtrl = console_keys::kLeftCtrl | console_keys::kRightCtrl;

// The PC's code of a key without a character, before modifiers.
std::optional<PcKey> code_of(std::uint16_t virtual_key) {
  switch (virtual_key) {
    case kVkUp: return PcKey::kUp;
    case kVkDown: return PcKey::kDown;
    case kVkLeft: return PcKey::kLeft;
    case kVkRight: return PcKey::kRight;
    case kVkHome: return PcKey::kHome;
    case kVkEnd: return PcKey::kEnd;
    case kVkPageUp: return PcKey::kPageUp;
    case kVkPageDown: return PcKey::kPageDown;
    case kVkInsert: return PcKey::kInsert;
    case kVkDelete: return PcKey::kDelete;
    default: break;
  }
  if (virtual_key >= kVkF1 && virtual_key <= kVkF12) return function_key(1 + (virtual_key - kVkF1));
  return std::nullopt;
}

// A typed character: control codes as they are (Enter 13, Tab 9, Ctrl+letter 1-26, Escape 27),
// DEL as Backspace, the rest as its CP437 byte if code page 437 has it.
std::optional<Key> character_key(char16_t character) {
  if (character >= 0xD800 && character <= 0xDFFF) return std::nullopt;  // beyond CP437 anyway
  if (character == 0x7F) return Key::backspace();
  if (character < 0x80) return Key::character(static_cast<std::uint8_t>(character));
  if (auto byte = unicode_to_cp437(character)) return Key::character(*byte);
  return std::nullopt;
}

// Alt with a character key: its Alt code. A terminal sends it as ESC and the character, which the
// decoder reads as Escape, then the character, since that is also how tmux and GNU screen pass
// Escape then a key on; the console tells the two apart.
std::optional<Key> alt_key(char16_t character) {
  if (character >= 0x80) return std::nullopt;
  if (auto code = alt_code(static_cast<std::uint8_t>(character))) return Key::code(*code);
  return std::nullopt;
}

}  // namespace

std::optional<Key> console_key(const ConsoleKey& key) {
  if (!key.down) {
    // A character typed as Alt and keypad digits arrives with the release of Alt.
    if (key.virtual_key == kVkMenu && key.character != 0) return character_key(key.character);
    return std::nullopt;
  }
  const bool shift = (key.control_keys & console_keys::kShift) != 0;
  const bool ctrl = (key.control_keys & kCtrl) != 0;
  const bool alt = (key.control_keys & kAlt) != 0;
  if (key.character == 0) {
    if (key.virtual_key == kVkEscape) return Key::escape();  // wine's console gives none
    if (ctrl && key.virtual_key == kVk2) return Key::code(PcKey::kCtrl2);
    // Modifiers leave a key the same key, as the terminal decoder reads a modified cursor or
    // function key.
    if (auto code = code_of(key.virtual_key)) return Key::code(ctrl ? with_ctrl(*code) : *code);
    return std::nullopt;
  }
  if (key.virtual_key == kVkTab && shift) return Key::code(PcKey::kShiftTab);
  // Ctrl with Alt is AltGr on many layouts: its character is the key.
  if (alt && !ctrl) return alt_key(key.character);
  return character_key(key.character);
}

std::vector<Key> console_presses(const ConsoleKey& key) {
  const std::optional<Key> one = console_key(key);
  if (!one) return {};
  const std::size_t presses = std::clamp<std::size_t>(key.repeat, 1, KeyQueue::kCapacity);
  return std::vector<Key>(presses, *one);
}

int console_ending(std::uint32_t control_event) {
  // The control events as the console API numbers them.
  constexpr std::uint32_t kCtrlC = 0, kCtrlBreak = 1, kClose = 2, kLogoff = 5, kShutdown = 6;
  constexpr int kInterrupt = 2;
  constexpr int kHangUp = 1;
  switch (control_event) {
    case kCtrlC:
    case kCtrlBreak: return kInterrupt;
    case kClose:
    case kLogoff:
    case kShutdown: return kHangUp;
    default: return 0;
  }
}

std::vector<MouseReport> ConsoleMouseTranslator::translate(const ConsoleMouse& record, int top, int left) {
  constexpr std::uint32_t kMoved = 0x1;
  constexpr std::uint32_t kWheels = 0x4 | 0x8;  // vertical and horizontal
  constexpr std::array<std::pair<std::uint32_t, MouseReport::Button>, 3> kButtons = {{
      {0x1, MouseReport::Button::kLeft},
      {0x2, MouseReport::Button::kRight},
      {0x4, MouseReport::Button::kMiddle},
  }};
  MouseReport at;
  at.row = record.y - top + 1;
  at.column = record.x - left + 1;
  if (at.row < 1 || at.column < 1) return {};  // above or left of the window

  if ((record.flags & kWheels) != 0) {
    // The button word carries the wheel's distance here, not the buttons.
    at.kind = MouseReport::Kind::kPress;
    at.button = MouseReport::Button::kWheel;
    return {at};
  }
  std::vector<MouseReport> reports;
  const std::uint32_t now = record.buttons & 0x7;
  const std::uint32_t changed = now ^ held_;
  held_ = now;
  for (const auto& [bit, button] : kButtons) {
    if ((changed & bit) == 0) continue;
    at.kind = (now & bit) != 0 ? MouseReport::Kind::kPress : MouseReport::Kind::kRelease;
    at.button = button;
    reports.push_back(at);
  }
  if (changed == 0 && (record.flags & kMoved) != 0) {
    at.kind = MouseReport::Kind::kMotion;
    at.button = MouseReport::Button::kNone;
    for (const auto& [bit, button] : kButtons) {
      if ((now & bit) != 0) {
        at.button = button;
        break;
      }
    }
    reports.push_back(at);
  }
  return reports;
}

}  // namespace kistwart
