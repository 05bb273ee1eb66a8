#pragma once
// Terminal input bytes to keys and mouse reports: a pure function over a byte buffer.

#include <cstddef>
#include <cstdint>
#include <span>

#include "platform/input/key.h"
#include "platform/input/mouse_report.h"

namespace kistwart {

// Where the stream stands between answers: ready for something new, or inside a sequence too
// long to hold, whose bytes are dropped up to its end however many come.
enum class InputState : std::uint8_t {
  kReady,
  kControlSequence,  // a CSI or SS3: up to its final byte
  kEscapeSequence,   // ESC and intermediate bytes (ESC ( B and its kin): up to the byte after them
  kString,           // an OSC, DCS, APC, PM or SOS: up to BEL or ST (ESC \)
};

struct Decoded {
  enum class Kind : std::uint8_t {
    kNeedMore,  // the buffer holds the start of something: wait for more bytes or the deadline
    kDiscard,   // drop `length` bytes: an unknown, malformed or unwanted sequence
    kKey,       // `key` is a key
    kMouse,     // `mouse` is a mouse report
  };
  Kind kind = Kind::kNeedMore;
  std::size_t length = 0;  // bytes taken from the front of the buffer (0 for kNeedMore)
  Key key = Key::character(0);  // for kKey only
  MouseReport mouse = {};  // for kMouse only
  InputState state = InputState::kReady;  // to pass with the next call (kNeedMore: the one given)
};

// The most of one sequence the buffer needs to hold: a buffer of this many bytes never answers
// kNeedMore. A longer sequence is dropped in pieces of one byte less, each leaving the last byte
// it saw in the buffer, so that the buffer is never empty while the state is inside a sequence
// and the deadline, which comes to bytes that wait, still ends it.
inline constexpr std::size_t kMaxSequenceLength = 256;

// Decodes the front of `bytes` (not empty), the stream standing where the previous answer left
// it. `stalled` says that no further byte arrived within the deadline (30 ms): then the answer
// is never kNeedMore, a lone ESC is the Escape key, and an unfinished sequence ends there, so
// what follows is new input. An answer other than kNeedMore never changes with more bytes or
// with stalling, so a stream split across reads decodes as it does whole. A character key is the
// byte typed (0x7F reads as Backspace 8), the CP437 byte of the UTF-8 character taken, or the
// character a key of the keypad in application mode types. An ESC that starts no sequence (ESC x,
// as tmux and GNU screen pass Escape then x on) is Escape, and what follows it is read afresh;
// no other sequence ever reads as a character or as Escape, and no byte inside a sequence reads
// as a key.
Decoded decode_input(std::span<const std::uint8_t> bytes, bool stalled,
                     InputState state = InputState::kReady);

}  // namespace kistwart
