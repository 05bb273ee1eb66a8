// Checks the decoder's contract on every answer, and that a stream decodes to the same events
// whether it arrives whole or byte by byte.

#include <span>
#include <string>
#include <vector>

#include "platform/display/cp437.h"
#include "platform/input/input_decoder.h"
#include "platform/input/key.h"

namespace {

using kistwart::Decoded;
using kistwart::InputState;

void check(bool condition) {
  if (!condition) __builtin_trap();
}

bool same(const Decoded& a, const Decoded& b) {
  return a.kind == b.kind && a.length == b.length && a.key == b.key && a.state == b.state &&
         (a.kind != Decoded::Kind::kMouse || a.mouse == b.mouse);
}

// A character key must be the very byte typed, or the character the consumed UTF-8 spells: no
// sequence may leak out as a character, nor as Escape. A key without one comes from an escape
// sequence, or is the PC's Ctrl+2 for a NUL.
void check_key(std::span<const std::uint8_t> bytes, const Decoded& d) {
  const std::uint8_t first = bytes[0];
  const auto character = d.key.as_character();
  if (!character) {
    check(first == 0x1B || (first == 0x00 && d.length == 1));
    // Only codes of the PC's table: each has a name.
    check(kistwart::key_name(d.key).rfind("code ", 0) != 0);
    return;
  }
  const std::uint8_t key = *character;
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

Decoded decode_checked(std::span<const std::uint8_t> bytes, bool stalled, InputState state) {
  const Decoded d = kistwart::decode_input(bytes, stalled, state);
  if (d.kind == Decoded::Kind::kNeedMore) {
    check(!stalled && d.length == 0 && d.state == state && bytes.size() < kistwart::kMaxSequenceLength);
    return d;
  }
  check(d.length >= 1 && d.length <= bytes.size());
  // Inside a sequence a byte stays, for the deadline to end it.
  if (d.state != InputState::kReady) check(d.kind == Decoded::Kind::kDiscard && d.length < bytes.size());
  // Stalling settles only what would wait; it never changes a decided answer.
  if (!stalled) check(same(d, kistwart::decode_input(bytes, true, state)));
  const std::uint8_t first = bytes[0];
  if (state == InputState::kReady && first < 0x80 && first != 0x1B) check(d.kind == Decoded::Kind::kKey);
  if (d.kind == Decoded::Kind::kKey) check_key(bytes, d);
  if (d.kind == Decoded::Kind::kMouse) {
    check(first == 0x1B && d.mouse.row >= 1 && d.mouse.column >= 1);
  }
  return d;
}

// The reading loop: decode while answers come, wait on kNeedMore; at the end the input stalls.
std::vector<Decoded> decode_stream(std::span<const std::uint8_t> input, bool byte_by_byte) {
  std::vector<Decoded> events;
  std::vector<std::uint8_t> buffer;
  InputState state = InputState::kReady;
  auto drain = [&](bool at_end) {
    while (!buffer.empty()) {
      Decoded d = decode_checked(buffer, false, state);
      if (d.kind == Decoded::Kind::kNeedMore) {
        if (!at_end) return;
        d = decode_checked(buffer, true, state);
      }
      buffer.erase(buffer.begin(), buffer.begin() + static_cast<std::ptrdiff_t>(d.length));
      state = d.state;
      events.push_back(std::move(d));
    }
  };
  if (byte_by_byte) {
    for (std::uint8_t b : input) {
      buffer.push_back(b);
      drain(false);
    }
  } else {
    buffer.assign(input.begin(), input.end());
  }
  drain(true);
  return events;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::span<const std::uint8_t> input(data, size);
  const auto whole = decode_stream(input, false);
  const auto split = decode_stream(input, true);
  check(whole.size() == split.size());
  for (std::size_t i = 0; i < whole.size(); ++i) check(same(whole[i], split[i]));
  return 0;
}
