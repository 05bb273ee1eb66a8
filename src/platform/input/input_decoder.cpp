#include "platform/input/input_decoder.h"

#include <algorithm>
#include <array>
#include <optional>

#include "platform/display/cp437.h"
#include "platform/input/terminal_keys.h"

// One function per family of sequences, each deciding from the bytes it has seen and nothing
// else: an answer once given never changes when more bytes arrive, so a sequence split across
// reads decodes as it does whole. Only `stalled` settles what would otherwise wait.

namespace kistwart {
namespace {

using Bytes = std::span<const std::uint8_t>;

constexpr std::uint8_t kEsc = 0x1B;
constexpr std::uint8_t kBel = 0x07;

Decoded need_more() { return {}; }

Decoded discard(std::size_t length) { return {.kind = Decoded::Kind::kDiscard, .length = length}; }

Decoded answer(Key key, std::size_t length) { return {.kind = Decoded::Kind::kKey, .length = length, .key = key}; }

Decoded character(std::uint8_t byte, std::size_t length) { return answer(Key::character(byte), length); }

Decoded code(PcKey pc_code, std::size_t length) { return answer(Key::code(pc_code), length); }

Decoded mouse(MouseReport report, std::size_t length) {
  return {.kind = Decoded::Kind::kMouse, .length = length, .mouse = report};
}

bool is_final(std::uint8_t b) { return b >= 0x40 && b <= 0x7E; }

// ---- Plain bytes ----------------------------------------------------------------------------

Decoded decode_control(std::uint8_t b) {
  if (b == 0x00) return code(PcKey::kCtrl2, 1);
  if (b == 0x7F) return answer(Key::backspace(), 1);  // most terminals send DEL for Backspace
  return character(b, 1);                 // Ctrl+letter, Enter, Tab, 0x08 and 28-31 as they are
}

// The shortest valid encoding only: overlong forms, surrogates and code points past U+10FFFF
// are rejected at the first byte that shows it, so only the bad bytes are dropped.
Decoded decode_utf8(Bytes bytes, bool stalled) {
  const std::uint8_t lead = bytes[0];
  std::size_t length = 0;
  std::uint8_t low = 0x80;  // range of the second byte
  std::uint8_t high = 0xBF;
  char32_t code_point = 0;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
    code_point = lead & 0x1Fu;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    code_point = lead & 0x0Fu;
    if (lead == 0xE0) low = 0xA0;
    if (lead == 0xED) high = 0x9F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    code_point = lead & 0x07u;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;
  } else {
    return discard(1);  // a stray continuation byte or a lead byte no character starts with
  }
  for (std::size_t i = 1; i < length; ++i) {
    if (i == bytes.size()) return stalled ? discard(i) : need_more();
    const std::uint8_t b = bytes[i];
    if (b < (i == 1 ? low : 0x80) || b > (i == 1 ? high : 0xBF)) return discard(i);
    code_point = (code_point << 6) | (b & 0x3Fu);
  }
  if (auto cp437 = unicode_to_cp437(code_point)) return character(*cp437, length);
  return discard(length);
}

// ---- Mouse ----------------------------------------------------------------------------------

// `code` is the button byte less 32 (X10) or the first SGR parameter; `release` is SGR's 'm'
// (X10 does not say which button it releases).
Decoded mouse_report(int code, bool release, int column, int row, std::size_t length) {
  constexpr int kMotion = 32;
  constexpr int kWheel = 64;
  constexpr std::array<MouseReport::Button, 4> kButtons = {
      MouseReport::Button::kLeft, MouseReport::Button::kMiddle, MouseReport::Button::kRight,
      MouseReport::Button::kNone};
  if (code >= 128) return discard(length);  // extra buttons: nothing here uses them
  MouseReport report;
  report.row = row;
  report.column = column;
  report.button = kButtons[static_cast<std::size_t>(code & 3)];
  if ((code & kWheel) != 0) {
    if (release) return discard(length);  // a wheel has no release worth reporting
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
  return mouse(report, length);
}

// ESC [ M cb cx cy, each byte 32 more than its value: a byte too small for that is no report.
Decoded decode_x10_mouse(Bytes bytes, bool stalled) {
  constexpr std::size_t kLength = 6;
  if (bytes.size() < kLength) return stalled ? discard(bytes.size()) : need_more();
  const int code = bytes[3] - 32;
  const int column = bytes[4] - 32;
  const int row = bytes[5] - 32;
  if (code < 0 || column < 1 || row < 1) return discard(kLength);
  return mouse_report(code, false, column, row, kLength);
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

// ESC [ < Pb ; Px ; Py M|m; `body` is what lies between '<' and the final byte.
Decoded decode_sgr_mouse(Bytes body, std::uint8_t final_byte, std::size_t length) {
  if (final_byte != 'M' && final_byte != 'm') return discard(length);
  auto params = parse_params(body);
  if (!params || params->count != 3) return discard(length);
  const auto [code, column, row] = params->value;
  if (column < 1 || row < 1) return discard(length);
  return mouse_report(code, final_byte == 'm', column, row, length);
}

// ---- Keys of CSI and SS3 --------------------------------------------------------------------

using MaybeCode = std::optional<PcKey>;

// Shift, Alt, Ctrl and their mixes; they leave the key the same key (with_ctrl() says where not).
bool is_modifier(int value) { return value >= 1 && value <= 8; }
bool has_ctrl(int modifier) { return ((modifier - 1) & 4) != 0; }

// A complete CSI: `body` lies between ESC [ and the final byte.
Decoded decode_csi_sequence(Bytes body, std::uint8_t final_byte, std::size_t length) {
  if (!body.empty() && body[0] == '<') return decode_sgr_mouse(body.subspan(1), final_byte, length);
  // Private markers and intermediates make no parameter list: reports and modes, never keys.
  const auto params = parse_params(body);
  if (!params) return discard(length);
  const int first = params->value[0];
  const int second = params->value[1];
  MaybeCode found;
  if (final_byte == '~') {
    const bool plain = params->count == 1 || (params->count == 2 && is_modifier(second));
    if (plain) found = terminal_key::tilde(first);
    if (found && params->count == 2 && has_ctrl(second)) found = with_ctrl(*found);
  } else if (params->count == 0) {
    found = final_byte == 'Z' ? PcKey::kShiftTab : terminal_key::cursor(final_byte);
  } else if (params->count == 2 && first == 1 && is_modifier(second)) {
    found = final_byte == 'Z' ? PcKey::kShiftTab : terminal_key::cursor(final_byte);
    if (!found) found = terminal_key::f1_to_f4(final_byte);
  }
  return found ? code(*found, length) : discard(length);
}

// ESC [ ...: parameter and intermediate bytes up to a final byte, at most `limit` bytes in all.
Decoded decode_csi(Bytes bytes, bool stalled, std::size_t limit) {
  if (bytes.size() == 2) return stalled ? discard(2) : need_more();
  if (bytes[2] == 'M') return decode_x10_mouse(bytes, stalled);
  const std::size_t window = std::min(bytes.size(), limit);
  for (std::size_t i = 2; i < window; ++i) {
    const std::uint8_t b = bytes[i];
    if (is_final(b)) return decode_csi_sequence(bytes.subspan(2, i - 2), b, i + 1);
    // A byte that cannot belong to a CSI cuts it short; that byte starts afresh.
    if (b < 0x20 || b > 0x3F) return discard(i);
  }
  if (window == limit) return discard(limit);
  return stalled ? discard(bytes.size()) : need_more();
}

// ESC O x.
Decoded decode_ss3(Bytes bytes, bool stalled) {
  constexpr PcKey kAltO = *alt_code('O');
  if (bytes.size() == 2) return stalled ? code(kAltO, 2) : need_more();
  const std::uint8_t b = bytes[2];
  if (!is_final(b)) return code(kAltO, 2);  // Alt+Shift+O, and b is a key of its own
  MaybeCode found = terminal_key::cursor(b);
  if (!found) found = terminal_key::f1_to_f4(b);
  if (!found) found = terminal_key::keypad(b);
  return found ? code(*found, 3) : discard(3);
}

// ---- Escape ---------------------------------------------------------------------------------

// DCS, OSC, APC, PM and SOS: terminal replies such as colour queries, never typed.
bool starts_string(std::uint8_t b) {
  return b == 'P' || b == ']' || b == '_' || b == '^' || b == 'X';
}

// ESC P ... up to BEL or ESC \, all dropped.
Decoded decode_string(Bytes bytes, bool stalled) {
  const std::size_t window = std::min(bytes.size(), kMaxSequenceLength);
  for (std::size_t i = 2; i < window; ++i) {
    if (bytes[i] == kBel) return discard(i + 1);
    if (bytes[i] != kEsc) continue;
    if (i + 1 < window) return discard(bytes[i + 1] == '\\' ? i + 2 : i);
    // The ESC is the last byte seen: it may still turn out to be ST.
    if (window == kMaxSequenceLength) return discard(i);
    return stalled ? discard(bytes.size()) : need_more();
  }
  if (window == kMaxSequenceLength) return discard(window);
  if (!stalled) return need_more();
  if (bytes.size() == 2 && (bytes[1] == 'P' || bytes[1] == 'X')) {
    return code(*alt_code(bytes[1]), 2);  // the user's Alt+Shift+P or X
  }
  return discard(bytes.size());
}

// ESC ESC: Escape, unless the second ESC starts a cursor or function key (Alt+that key), which
// then takes the first ESC with it: Alt+Up must not read as Escape followed by Up. A mouse
// report carries its modifiers in its own bits, so an ESC before one is Escape.
Decoded decode_escape_escape(Bytes bytes, bool stalled) {
  if (bytes.size() == 2) return stalled ? character(kEsc, 1) : need_more();
  Decoded inner;
  if (bytes[2] == '[' && bytes.size() > 3 && (bytes[3] == '<' || bytes[3] == 'M')) {
    return character(kEsc, 1);
  }
  if (bytes[2] == '[') {
    // The first ESC counts against the limit, so a full buffer still never waits.
    inner = decode_csi(bytes.subspan(1), stalled, kMaxSequenceLength - 1);
  } else if (bytes[2] == 'O') {
    if (bytes.size() == 3) return stalled ? character(kEsc, 1) : need_more();
    if (!is_final(bytes[3])) return character(kEsc, 1);
    inner = decode_ss3(bytes.subspan(1), stalled);
  } else {
    return character(kEsc, 1);
  }
  if (inner.kind != Decoded::Kind::kNeedMore) ++inner.length;
  return inner;
}

Decoded decode_escape(Bytes bytes, bool stalled) {
  if (bytes.size() == 1) return stalled ? character(kEsc, 1) : need_more();
  const std::uint8_t b = bytes[1];
  if (b == '[') return decode_csi(bytes, stalled, kMaxSequenceLength);
  if (b == 'O') return decode_ss3(bytes, stalled);
  if (b == kEsc) return decode_escape_escape(bytes, stalled);
  if (starts_string(b)) return decode_string(bytes, stalled);
  if (const MaybeCode alt = alt_code(b)) return code(*alt, 2);
  return discard(2);  // Alt with a key that has no Alt code here
}

}  // namespace

Decoded decode_input(Bytes bytes, bool stalled) {
  const std::uint8_t b = bytes[0];
  if (b == kEsc) return decode_escape(bytes, stalled);
  if (b < 0x20 || b == 0x7F) return decode_control(b);
  if (b < 0x80) return character(b, 1);
  return decode_utf8(bytes, stalled);
}

}  // namespace kistwart
