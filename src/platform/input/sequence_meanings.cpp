#include "platform/input/sequence_meanings.h"

#include <array>

#include "platform/input/terminal_keys.h"

namespace kistwart::terminal_sequence {
namespace {

// `code` is the button byte less 32 (X10) or the first SGR parameter; `release` is SGR's 'm'
// (X10 does not say which button it releases).
std::optional<MouseReport> mouse_report(int code, bool release, int column, int row) {
  constexpr int kMotion = 32;
  constexpr int kWheel = 64;
  constexpr std::array<MouseReport::Button, 4> kButtons = {
      MouseReport::Button::kLeft, MouseReport::Button::kMiddle, MouseReport::Button::kRight,
      MouseReport::Button::kNone};
  if (code >= 128) return std::nullopt;  // extra buttons: nothing here uses them
  MouseReport report;
  report.row = row;
  report.column = column;
  report.button = kButtons[static_cast<std::size_t>(code & 3)];
  if ((code & kWheel) != 0) {
    if (release) return std::nullopt;  // a wheel has no release worth reporting
    report.kind = MouseReport::Kind::kPress;
    report.button = MouseReport::Button::kWheel;
  } else if (report.button == MouseReport::Button::kNone) {
    // No button held: a motion, whatever the motion bit says (some terminals send 31, not 35;
    // X10's release of an unnamed button says no more), unless SGR calls it a release.
    report.kind = release ? MouseReport::Kind::kRelease : MouseReport::Kind::kMotion;
  } else if ((code & kMotion) != 0) {
    report.kind = MouseReport::Kind::kMotion;
  } else {
    report.kind = release ? MouseReport::Kind::kRelease : MouseReport::Kind::kPress;
  }
  return report;
}

// Up to three numbers of one to five digits, separated by ';'; anything else is no parameter list.
struct Params {
  std::array<int, 3> value{};
  std::size_t count = 0;
};

std::optional<Params> parse_params(Bytes text) {
  Params params;
  if (text.empty()) return params;
  std::size_t digits = 0;
  for (std::size_t i = 0; i <= text.size(); ++i) {
    if (i == text.size() || text[i] == ';') {
      if (digits == 0 || params.count == params.value.size()) return std::nullopt;
      ++params.count;
      digits = 0;
    } else if (text[i] >= '0' && text[i] <= '9' && digits < 5 &&
               params.count < params.value.size()) {
      int& value = params.value[params.count];
      value = value * 10 + (text[i] - '0');
      ++digits;
    } else {
      return std::nullopt;
    }
  }
  return params;
}

using MaybeCode = std::optional<PcKey>;

// Shift, Alt, Ctrl and their mixes; they leave the key the same key (with_ctrl() says where not).
bool is_modifier(int value) { return value >= 1 && value <= 8; }
bool has_ctrl(int modifier) { return ((modifier - 1) & 4) != 0; }

}  // namespace

std::optional<Key> csi_key(Bytes body, std::uint8_t final_byte) {
  // Private markers and intermediates make no parameter list: reports and modes, never keys.
  const auto params = parse_params(body);
  if (!params) return std::nullopt;
  const int first = params->value[0];
  const int second = params->value[1];
  int modifier = 1;
  MaybeCode found;
  if (const auto said = terminal_key::tilde_modifier(final_byte)) {
    // xterm adds the modifier as a second number (ESC [ 5 ; 5 ~), rxvt says it in the final byte.
    if (params->count == 1) {
      modifier = *said;
    } else if (params->count == 2 && final_byte == '~' && is_modifier(second)) {
      modifier = second;
    } else {
      return std::nullopt;
    }
    found = terminal_key::tilde(first);
  } else if (params->count == 0) {
    found = final_byte == 'Z' ? PcKey::kShiftTab : terminal_key::cursor(final_byte);
    if (!found) found = terminal_key::rxvt_cursor(final_byte);
  } else if (params->count == 2 && first == 1 && is_modifier(second)) {
    modifier = second;
    found = final_byte == 'Z' ? PcKey::kShiftTab : terminal_key::cursor(final_byte);
    if (!found) found = terminal_key::f1_to_f4(final_byte);
  }
  if (!found) return std::nullopt;
  return Key::code(has_ctrl(modifier) ? with_ctrl(*found) : *found);
}

std::optional<Key> ss3_key(Bytes body, std::uint8_t final_byte) {
  // Some terminals put a modifier before the final byte: ESC O 5 A, or ESC O 1 ; 5 A.
  const auto params = parse_params(body);
  if (!params) return std::nullopt;
  const int first = params->value[0];
  const int second = params->value[1];
  int modifier = 1;
  if (params->count == 1 && is_modifier(first)) {
    modifier = first;
  } else if (params->count == 2 && first == 1 && is_modifier(second)) {
    modifier = second;
  } else if (params->count != 0) {
    return std::nullopt;
  }
  if (const auto typed = terminal_key::keypad(final_byte)) return typed;  // whatever the modifier
  MaybeCode found = terminal_key::cursor(final_byte);
  if (!found) found = terminal_key::rxvt_cursor(final_byte);
  if (!found) found = terminal_key::f1_to_f4(final_byte);
  if (!found) return std::nullopt;
  return Key::code(has_ctrl(modifier) ? with_ctrl(*found) : *found);
}

std::optional<MouseReport> sgr_mouse(Bytes body, std::uint8_t final_byte) {
  if (final_byte != 'M' && final_byte != 'm') return std::nullopt;
  auto params = parse_params(body);
  if (!params || params->count != 3) return std::nullopt;
  const auto [code, column, row] = params->value;
  if (column < 1 || row < 1) return std::nullopt;
  return mouse_report(code, final_byte == 'm', column, row);
}

std::optional<MouseReport> x10_mouse(std::uint8_t button, std::uint8_t column, std::uint8_t row) {
  // A byte too small to carry its 32 is no report.
  if (button < 32 || column < 33 || row < 33) return std::nullopt;
  return mouse_report(button - 32, false, column - 32, row - 32);
}

}  // namespace kistwart::terminal_sequence
