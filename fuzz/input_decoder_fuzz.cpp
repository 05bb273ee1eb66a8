// Checks the decoder's contract on every answer; that a stream decodes to the same events,
// states included, whether it arrives whole or byte by byte; and that no byte inside a sequence,
// as the terminal's grammar marks it, ever starts a key or a mouse report. A byte 0xFF of the
// input (one that UTF-8 never holds) is a pause as long as the deadline: it ends any sequence.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/display/cp437.h"
#include "platform/input/input_decoder.h"
#include "platform/input/key.h"

namespace {

using kistwart::Decoded;
using kistwart::InputState;
using Bytes = std::span<const std::uint8_t>;

constexpr std::uint8_t kEsc = 0x1B;
constexpr std::uint8_t kBel = 0x07;
constexpr std::uint8_t kPause = 0xFF;

void check(bool condition) {
  if (!condition) __builtin_trap();
}

bool same(const Decoded& a, const Decoded& b) {
  return a.kind == b.kind && a.length == b.length && a.key == b.key && a.state == b.state &&
         (a.kind != Decoded::Kind::kMouse || a.mouse == b.mouse);
}

bool within(std::uint8_t b, std::uint8_t low, std::uint8_t high) { return b >= low && b <= high; }

// The final byte of each keypad key in application mode, then the character it types.
bool keypad_types(std::uint8_t final_byte, std::uint8_t character) {
  constexpr std::string_view kKeypad = "M\rX=j*l,n.o/p0q1r2s3t4u5v6w7x8y9";
  for (std::size_t i = 0; i < kKeypad.size(); i += 2) {
    if (kKeypad[i] == final_byte) return kKeypad[i + 1] == character;
  }
  return false;
}

// A character key must be the very byte typed, the character the consumed UTF-8 spells, Escape
// alone, or a keypad key's character: no other sequence may come out as a character. A key
// without one comes from an escape sequence, or is the PC's Ctrl+2 for a NUL.
void check_key(Bytes bytes, const Decoded& d) {
  const std::uint8_t first = bytes[0];
  const auto character = d.key.as_character();
  if (!character) {
    check(first == kEsc || (first == 0x00 && d.length == 1));
    // Only codes of the PC's table: each has a name.
    check(kistwart::key_name(d.key).rfind("code ", 0) != 0);
    return;
  }
  const std::uint8_t key = *character;
  if (first == kEsc) {
    if (d.length == 1) return check(key == kEsc);
    // ESC O, perhaps a modifier, and the keypad key's final byte.
    return check(d.length >= 3 && bytes[1] == 'O' && keypad_types(bytes[d.length - 1], key));
  }
  if (first < 0x80) {
    check(d.length == 1);
    check(key == first || (first == 0x7F && key == 8));
    return;
  }
  check(key >= 0x80);
  std::string glyph;
  kistwart::append_utf8(glyph, kistwart::cp437_to_unicode(key));
  check(std::string(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(d.length)) == glyph);
}

Decoded decode_checked(Bytes bytes, bool stalled, InputState state) {
  const Decoded d = kistwart::decode_input(bytes, stalled, state);
  if (d.kind == Decoded::Kind::kNeedMore) {
    check(!stalled && d.length == 0 && d.state == state);
    check(bytes.size() < kistwart::kMaxSequenceLength);
    return d;
  }
  check(d.length >= 1 && d.length <= bytes.size());
  // Inside a sequence only bytes are dropped, and one stays for the deadline to end it.
  if (d.state != InputState::kReady) {
    check(d.kind == Decoded::Kind::kDiscard && d.length < bytes.size());
  }
  // Stalling settles only what would wait; it never changes a decided answer.
  if (!stalled) check(same(d, kistwart::decode_input(bytes, true, state)));
  const std::uint8_t first = bytes[0];
  if (state == InputState::kReady && first < 0x80 && first != kEsc) {
    check(d.kind == Decoded::Kind::kKey);
  }
  if (d.kind == Decoded::Kind::kKey) check_key(bytes, d);
  if (d.kind == Decoded::Kind::kMouse) {
    check(first == kEsc && d.mouse.row >= 1 && d.mouse.column >= 1);
  }
  return d;
}

// An answer and where its bytes begin in the input.
struct Event {
  Decoded decoded;
  std::size_t at;
};

// The reading loop: decode while answers come, wait on kNeedMore; at a pause and at the end the
// input stalls.
std::vector<Event> decode_stream(Bytes input, bool byte_by_byte) {
  std::vector<Event> events;
  std::vector<std::uint8_t> buffer;
  std::size_t start = 0;  // where the buffer's first byte lies in the input
  InputState state = InputState::kReady;
  auto drain = [&](bool stalled) {
    while (!buffer.empty()) {
      Decoded d = decode_checked(buffer, false, state);
      if (d.kind == Decoded::Kind::kNeedMore) {
        if (!stalled) return;
        d = decode_checked(buffer, true, state);
      }
      buffer.erase(buffer.begin(), buffer.begin() + static_cast<std::ptrdiff_t>(d.length));
      events.push_back({d, start});
      start += d.length;
      state = d.state;
    }
    if (stalled) check(state == InputState::kReady);  // a pause ends every sequence
  };
  for (std::size_t i = 0; i < input.size(); ++i) {
    if (input[i] == kPause) {
      drain(true);
      start = i + 1;
      continue;
    }
    buffer.push_back(input[i]);
    if (byte_by_byte) drain(false);
  }
  drain(true);
  return events;
}

// The bytes that lie inside a sequence an earlier ESC began, by the terminal's grammar: after
// ESC [ or ESC O its parameter and intermediate bytes and its final byte (after rxvt's '$',
// which may be a final, the next byte counts as neither), after ESC [ M the report's three
// bytes, after ESC [ [ one printable byte; after a string's introducer all up to BEL or ST;
// after ESC and intermediates, those and the byte after them; else the one byte after ESC, but
// for another ESC; but where that byte starts no sequence, or nothing goes on with it, ESC is
// Escape and the byte after it a key. A pause ends any of them.
std::vector<bool> inside_sequences(Bytes input) {
  std::vector<bool> inside(input.size(), false);
  std::size_t i = 0;
  auto take = [&](auto belongs) {
    if (i == input.size() || input[i] == kPause || !belongs(input[i])) return false;
    inside[i++] = true;
    return true;
  };
  auto take_all = [&](auto belongs) {
    while (take(belongs)) {
    }
  };
  auto any = [](std::uint8_t) { return true; };
  auto printable = [](std::uint8_t b) { return within(b, 0x20, 0x7E); };
  static constexpr std::string_view kStrings = "P]_^X";
  // What may follow ESC in a sequence, and whether a byte can be the one after that.
  auto starts = [](std::uint8_t b) {
    return b == '[' || b == 'O' || kStrings.find(static_cast<char>(b)) != std::string_view::npos || within(b, 0x20, 0x2F);
  };
  auto goes_on = [](std::uint8_t introducer, std::uint8_t b) {
    return kStrings.find(static_cast<char>(introducer)) != std::string_view::npos || within(b, 0x20, 0x7E);
  };
  while (i < input.size()) {
    if (input[i++] != kEsc) continue;
    if (i == input.size() || input[i] == kPause || input[i] == kEsc) continue;
    // The Linux console's Shift+Tab is ESC and a tab.
    if (input[i] == '\t') {
      inside[i++] = true;
      continue;
    }
    // ESC before a byte that starts no sequence, or before one that nothing goes on with, is
    // Escape, and the byte after it is read as it is.
    if (!starts(input[i]) || i + 1 == input.size() || input[i + 1] == kPause || !goes_on(input[i], input[i + 1])) {
      continue;
    }
    take(any);
    const std::uint8_t introducer = input[i - 1];
    if (introducer == '[' && take([](std::uint8_t b) { return b == 'M'; })) {
      for (int k = 0; k < 3; ++k) take(any);
    } else if (introducer == '[' && take([](std::uint8_t b) { return b == '['; })) {
      take(printable);
    } else if (introducer == '[' || introducer == 'O') {
      bool dollar = false;
      while (!dollar && take([](std::uint8_t b) { return within(b, 0x20, 0x3F); })) {
        dollar = introducer == '[' && input[i - 1] == '$';
      }
      if (!dollar) take([](std::uint8_t b) { return within(b, 0x40, 0x7E); });
    } else if (kStrings.find(static_cast<char>(introducer)) != std::string_view::npos) {
      take_all([](std::uint8_t b) { return b != kBel && b != kEsc; });
      // BEL or ST ends it; an ESC followed by anything else ends it too, the ESC not in it.
      if (i < input.size() && input[i] == kBel) {
        take(any);
      } else if (i + 1 < input.size() && input[i] == kEsc && input[i + 1] == '\\') {
        take(any);
        take(any);
      }
    } else if (within(introducer, 0x20, 0x2F) && introducer != '-') {
      take_all([](std::uint8_t b) { return within(b, 0x20, 0x2F); });
      take([](std::uint8_t b) { return within(b, 0x30, 0x7E); });
    }
  }
  return inside;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const Bytes input(data, size);
  const auto whole = decode_stream(input, false);
  const auto split = decode_stream(input, true);
  check(whole.size() == split.size());
  for (std::size_t i = 0; i < whole.size(); ++i) {
    check(same(whole[i].decoded, split[i].decoded) && whole[i].at == split[i].at);
  }
  const std::vector<bool> inside = inside_sequences(input);
  for (const Event& event : whole) {
    if (event.decoded.kind != Decoded::Kind::kDiscard) check(!inside[event.at]);
  }
  return 0;
}
