#include "platform/input/input_decoder.h"

#include <algorithm>
#include <optional>

#include "platform/display/cp437.h"
#include "platform/input/terminal_keys.h"
#include "platform/input/sequence_meanings.h"

// One function per family of sequences, each deciding from the bytes it has seen and nothing
// else: an answer once given never changes when more bytes arrive, so a sequence split across
// reads decodes as it does whole. Only `stalled` settles what would otherwise wait. No sequence
// is ever cut short for its length: one that the buffer cannot hold is dropped to its end.

namespace kistwart {
namespace {

using Bytes = std::span<const std::uint8_t>;

constexpr std::uint8_t kEsc = 0x1B;
constexpr std::uint8_t kBel = 0x07;

Decoded need_more() { return {}; }

Decoded discard(std::size_t length, InputState then = InputState::kReady) {
  return {.kind = Decoded::Kind::kDiscard, .length = length, .state = then};
}

Decoded answer(Key key, std::size_t length) { return {.kind = Decoded::Kind::kKey, .length = length, .key = key}; }

Decoded character(std::uint8_t byte, std::size_t length) { return answer(Key::character(byte), length); }

Decoded code(PcKey pc_code, std::size_t length) { return answer(Key::code(pc_code), length); }

Decoded mouse(MouseReport report, std::size_t length) {
  return {.kind = Decoded::Kind::kMouse, .length = length, .mouse = report};
}

bool is_final(std::uint8_t b) { return b >= 0x40 && b <= 0x7E; }
bool is_digit(std::uint8_t b) { return b >= '0' && b <= '9'; }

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

// ---- Where a sequence ends -------------------------------------------------------------------

// What the first kMaxSequenceLength bytes say of a sequence's end.
struct End {
  enum class Kind : std::uint8_t {
    kFinal,  // `at` is the sequence's last byte
    kCut,    // `at` is a byte that cannot belong to it: the sequence ends before it
    kOpen,   // no end in sight yet
  };
  Kind kind = Kind::kOpen;
  std::size_t at = 0;
};

// A CSI's or SS3's parameter and intermediate bytes run up to a final byte, an escape
// sequence's intermediates up to the byte after them; a string runs up to BEL or ST (ESC \),
// and an ESC followed by anything else ends it before the ESC.
End find_end(InputState kind, Bytes bytes, std::size_t from) {
  const std::size_t window = std::min(bytes.size(), kMaxSequenceLength);
  for (std::size_t i = from; i < window; ++i) {
    const std::uint8_t b = bytes[i];
    if (kind == InputState::kControlSequence) {
      if (is_final(b)) return {End::Kind::kFinal, i};
      if (b < 0x20 || b > 0x3F) return {End::Kind::kCut, i};
    } else if (kind == InputState::kEscapeSequence) {
      if (b >= 0x30 && b <= 0x7E) return {End::Kind::kFinal, i};
      if (b < 0x20 || b > 0x2F) return {End::Kind::kCut, i};
    } else if (b == kBel) {
      return {End::Kind::kFinal, i};
    } else if (b == kEsc && i + 1 < window) {
      return bytes[i + 1] == '\\' ? End{End::Kind::kFinal, i + 1} : End{End::Kind::kCut, i};
    }
  }
  return {};  // an ESC as the last byte seen may still turn out to be ST
}

// A sequence without its end yet: wait for it, or take the deadline as its end. A buffer full
// of it goes but for its last byte, and the rest follows in the state `kind`.
Decoded open_sequence(InputState kind, Bytes bytes, bool stalled) {
  if (bytes.size() >= kMaxSequenceLength) return discard(kMaxSequenceLength - 1, kind);
  return stalled ? discard(bytes.size()) : need_more();
}

// A sequence dropped whole, wherever its end lies.
Decoded drop_sequence(InputState kind, End end, Bytes bytes, bool stalled) {
  switch (end.kind) {
    case End::Kind::kFinal: return discard(end.at + 1);
    case End::Kind::kCut: return discard(end.at);  // that byte starts afresh
    case End::Kind::kOpen: break;
  }
  return open_sequence(kind, bytes, stalled);
}

// ---- CSI and SS3 ----------------------------------------------------------------------------

namespace sequence = terminal_sequence;

Decoded key_or_discard(std::optional<Key> key, std::size_t length) {
  return key ? answer(*key, length) : discard(length);
}

Decoded mouse_or_discard(std::optional<MouseReport> report, std::size_t length) {
  return report ? mouse(*report, length) : discard(length);
}

// ESC [ M cb cx cy.
Decoded decode_x10_mouse(Bytes bytes, bool stalled) {
  constexpr std::size_t kLength = 6;
  if (bytes.size() < kLength) return stalled ? discard(bytes.size()) : need_more();
  return mouse_or_discard(sequence::x10_mouse(bytes[3], bytes[4], bytes[5]), kLength);
}

// A complete CSI: `body` lies between ESC [ and the final byte.
Decoded decode_csi_sequence(Bytes body, std::uint8_t final_byte, std::size_t length) {
  if (!body.empty() && body[0] == '<') {
    return mouse_or_discard(sequence::sgr_mouse(body.subspan(1), final_byte), length);
  }
  return key_or_discard(sequence::csi_key(body, final_byte), length);
}

// ESC [ [ and one byte: the Linux console's F1-F5, or a key of no use here.
Decoded decode_linux_function_key(Bytes bytes, bool stalled) {
  if (bytes.size() == 3) return stalled ? discard(3) : need_more();
  const std::uint8_t b = bytes[3];
  if (b < 0x20 || b > 0x7E) return discard(3);  // b is a key of its own
  if (const auto found = terminal_key::linux_function_key(b)) return code(*found, 4);
  return discard(4);
}

// ESC [ and at least one byte more: parameter and intermediate bytes up to a final byte.
Decoded decode_csi(Bytes bytes, bool stalled) {
  if (bytes[2] == 'M') return decode_x10_mouse(bytes, stalled);
  if (bytes[2] == '[') return decode_linux_function_key(bytes, stalled);
  // rxvt's Shift final '$' is an intermediate byte elsewhere: it ends a sequence only after one
  // number that names a key.
  const std::size_t window = std::min(bytes.size(), kMaxSequenceLength);
  std::size_t digits = 2;
  while (digits < window && is_digit(bytes[digits])) ++digits;
  if (digits < window && bytes[digits] == '$') {
    if (const auto key = sequence::csi_key(bytes.subspan(2, digits - 2), '$')) {
      return answer(*key, digits + 1);
    }
  }
  const End end = find_end(InputState::kControlSequence, bytes, 2);
  if (end.kind == End::Kind::kFinal) {
    return decode_csi_sequence(bytes.subspan(2, end.at - 2), bytes[end.at], end.at + 1);
  }
  return drop_sequence(InputState::kControlSequence, end, bytes, stalled);
}

// ESC O and at least one byte more: perhaps parameter bytes, and a final byte.
Decoded decode_ss3(Bytes bytes, bool stalled) {
  const End end = find_end(InputState::kControlSequence, bytes, 2);
  if (end.kind == End::Kind::kFinal) {
    const auto key = sequence::ss3_key(bytes.subspan(2, end.at - 2), bytes[end.at]);
    return key_or_discard(key, end.at + 1);
  }
  return drop_sequence(InputState::kControlSequence, end, bytes, stalled);
}

// ---- Escape ---------------------------------------------------------------------------------

// DCS, OSC, APC, PM and SOS: terminal replies such as colour queries, never typed.
bool starts_string(std::uint8_t b) {
  return b == 'P' || b == ']' || b == '_' || b == '^' || b == 'X';
}

// What may follow ESC in a sequence a terminal sends: a CSI, an SS3, a string, or the
// intermediates of ESC ( B and its kin.
bool starts_sequence(std::uint8_t b) { return b == '[' || b == 'O' || starts_string(b) || (b >= 0x20 && b <= 0x2F); }

// Whether `b` can be the third byte of a sequence begun with ESC `introducer`: a string takes
// any byte, the others none below blank or beyond '~'.
bool goes_on(std::uint8_t introducer, std::uint8_t b) { return starts_string(introducer) || (b >= 0x20 && b <= 0x7E); }

// ESC P ... up to BEL or ESC \, all dropped.
Decoded decode_string(Bytes bytes, bool stalled) {
  return drop_sequence(InputState::kString, find_end(InputState::kString, bytes, 2), bytes, stalled);
}

// An ESC that starts no sequence is the Escape key, and what follows is read afresh: the editor
// binds no Alt keys, and tmux and GNU screen pass Escape then a key on as ESC and that key in
// one write. So is an ESC whose next byte could start a sequence but is followed by nothing
// within the deadline, or by a byte that cannot go on with it. Nothing starts with two ESCs:
// before a mouse report (which carries its modifiers in its own bits) or a key sent as
// ESC ESC [ A, the first is Escape.
Decoded decode_escape(Bytes bytes, bool stalled) {
  const Decoded escape = character(kEsc, 1);
  if (bytes.size() == 1) return stalled ? escape : need_more();
  const std::uint8_t b = bytes[1];
  if (b == '\t') return code(PcKey::kShiftTab, 2);  // the Linux console's Shift+Tab
  if (!starts_sequence(b)) return escape;
  if (bytes.size() == 2) return stalled ? escape : need_more();
  if (!goes_on(b, bytes[2])) return escape;
  if (b == '[') return decode_csi(bytes, stalled);
  if (b == 'O') return decode_ss3(bytes, stalled);
  if (starts_string(b)) return decode_string(bytes, stalled);
  // ESC ( B and its kin choose character sets and modes: never typed, dropped whole.
  const End end = find_end(InputState::kEscapeSequence, bytes, 2);
  return drop_sequence(InputState::kEscapeSequence, end, bytes, stalled);
}

Decoded decode_fresh(Bytes bytes, bool stalled) {
  const std::uint8_t b = bytes[0];
  if (b == kEsc) return decode_escape(bytes, stalled);
  if (b < 0x20 || b == 0x7F) return decode_control(b);
  if (b < 0x80) return character(b, 1);
  return decode_utf8(bytes, stalled);
}

// The rest of a sequence that the buffer could not hold.
Decoded decode_inside(InputState kind, Bytes bytes, bool stalled) {
  const End end = find_end(kind, bytes, 0);
  // Cut at its first byte, the sequence ended just before these bytes: they start afresh.
  if (end.kind == End::Kind::kCut && end.at == 0) return decode_fresh(bytes, stalled);
  return drop_sequence(kind, end, bytes, stalled);
}

}  // namespace

Decoded decode_input(Bytes bytes, bool stalled, InputState state) {
  Decoded decoded = state == InputState::kReady ? decode_fresh(bytes, stalled)
                                                : decode_inside(state, bytes, stalled);
  if (decoded.kind == Decoded::Kind::kNeedMore) decoded.state = state;
  return decoded;
}

}  // namespace kistwart
