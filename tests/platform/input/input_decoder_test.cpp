#include "platform/input/input_decoder.h"

#include <gtest/gtest.h>

#include <array>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace kistwart {
namespace {

using namespace std::string_literals;

// The span only points into `text`: the string must outlive it and stay unchanged while it is
// read, so decode_stream erases bytes only after the decoder has answered.
std::span<const std::uint8_t> as_bytes(const std::string& text) {
  return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

// One decoded answer as text: a key by its name ('a', Enter, #132, Up), "press left
// @15,38" a mouse report (row, column), drop 3 a discard; "... in string" when the answer
// leaves the stream inside a long sequence.
std::string describe(const Decoded& d) {
  std::string text;
  switch (d.kind) {
    case Decoded::Kind::kNeedMore: text = "need more"; break;
    case Decoded::Kind::kDiscard: text = "drop " + std::to_string(d.length); break;
    // Characters are named after their conversion to CP437: the UTF-8 bytes C3 A4, ä, come out as
    // #132.
    case Decoded::Kind::kKey: text = key_name(d.key); break;
    case Decoded::Kind::kMouse: {
      // Both tables are indexed by the enum's number, so their order must follow the enumerators
      // of MouseReport; a moved one would be printed under another's name.
      constexpr std::array<const char*, 3> kKinds = {"press", "release", "motion"};
      constexpr std::array<const char*, 5> kButtons = {"left", "middle", "right", "none", "wheel"};
      // The row is printed first although both mouse forms send the column first. In the X10
      // report "\033[M!\xff\xa0" the column is 255 - 32 = 223 and the row 160 - 32 = 128, which
      // prints as "@128,223".
      const MouseReport& m = d.mouse;
      text = std::string(kKinds[static_cast<std::size_t>(m.kind)]) + " " +
             kButtons[static_cast<std::size_t>(m.button)] + " @" + std::to_string(m.row) + "," +
             std::to_string(m.column);
      break;
    }
  }
  // Picked by the number of the InputState, so a new or moved state needs its text at the same
  // place here.
  constexpr std::array<const char*, 4> kStates = {"", " in control sequence", " in escape sequence",
                                                  " in string"};
  return text + kStates[static_cast<std::size_t>(d.state)];
}

// Whether the bytes up to a pause come in one read, or one at a time with a decoding round after
// each.
enum class Feed { kWhole, kByteByByte };

// Runs the reading loop over `input`, then over `after_pause` once the input stalled, and joins
// the events with " | ". Byte by byte, each byte arrives only after the decoder asked for more.
// At the end the input stalls, unless `stall` is false: then what still waits shows as
// "pending N".
std::string decode_stream(const std::string& input, const std::string& after_pause, Feed feed,
                          bool stall = true) {
  std::vector<std::string> events;
  std::string buffer;
  // Carried from answer to answer. The long OSC with "255\r\x13" in its tail shows why: after the
  // first 255 bytes a decoder started afresh at kReady would read those digits, the CR and Ctrl+S
  // as typed keys.
  InputState state = InputState::kReady;
  auto drain = [&](bool stalled) {
    while (!buffer.empty()) {
      // Asks first as if more could come, and again as stalled only when the decoder wants to
      // wait. So two ESC bytes at a pause are settled one by one, as "Escape | Escape".
      Decoded d = decode_input(as_bytes(buffer), false, state);
      if (d.kind == Decoded::Kind::kNeedMore) {
        if (!stalled) return;
        d = decode_input(as_bytes(buffer), true, state);
      }
      events.push_back(describe(d));
      // A length of 0 would leave the buffer as it is and repeat the same answer without end.
      if (d.length == 0 || d.length > buffer.size()) return;  // a broken answer: stop, it shows
      buffer.erase(0, d.length);
      state = d.state;
    }
  };
  // A whole feed only fills the buffer; its decoding is left to the drain that follows at the
  // pause or at the end.
  auto feed_in = [&](const std::string& bytes) {
    if (feed == Feed::kWhole) {
      buffer += bytes;
      return;
    }
    for (char c : bytes) {
      buffer += c;
      drain(false);
    }
  };
  feed_in(input);
  if (!after_pause.empty()) {
    // The stall must be settled before the later bytes join the buffer. A CSI of 302 bytes loses
    // 255, then its last 47 at the pause, which ends the sequence; the '5' that follows is then a
    // key. Joined earlier, it would be one more digit of the sequence.
    drain(true);
    feed_in(after_pause);
  }
  drain(stall);
  // Bytes left here are ones the decoder still waits on, such as all five of "\033[1;5", and they
  // are part of the expected text.
  if (!buffer.empty()) events.push_back("pending " + std::to_string(buffer.size()));
  std::string joined;
  for (const auto& e : events) joined += (joined.empty() ? "" : " | ") + e;
  return joined;
}

// Some inputs are written as two literals side by side, as in "\x80" "a". A hex escape takes every
// hex digit that follows, so a letter from a to f must not stand directly behind one.
struct Case {
  // Goes through test_name, and GoogleTest refuses two equal names in a suite, so names must still
  // differ without their punctuation: "ESC [ stalled" and "ESC ] stalled" would both become
  // ESC_stalled.
  const char* name;
  // A std::string, because the input may hold a NUL: "\000"s keeps it, while a plain literal would
  // end there and give an empty input.
  std::string input;
  // A sequence that names no known key is dropped whole, so that its bytes are not read as typing:
  // "\033[5x" is "drop 4", with no '5' or 'x' after it. Modifiers show only where the decoder
  // keeps them: "\033[1;5A" is plain Up, while "\033[5;5~" is Ctrl+PgUp.
  std::string events;
  // False shows that the decoder waits: a lone "\xc3" stays as "pending 1" and is not dropped.
  bool stall = true;
  std::string after_pause = "";  // bytes that come after the input stalled
};

// GoogleTest finds this by its name and argument types; without it a failure would show the case
// as a dump of the object's bytes.
void PrintTo(const Case& c, std::ostream* out) { *out << c.name; }

// \033 is ESC. X10 mouse bytes are 32 more than their values: ' ' is 0, '!' is 1.
const std::vector<Case> kCases = {
    // Plain bytes.
    {"printable ASCII", "a Z~", "'a' | #32 | 'Z' | '~'"},
    {"Enter, Tab, Backspace as DEL and BS", "\r\t\x7f\b", "Enter | Tab | Backspace | Backspace"},
    {"Ctrl+letters and 28-31", "\x01\n\x1a\x1c\x1f", "Ctrl+A | Ctrl+J | Ctrl+Z | #28 | #31"},
    {"NUL is Ctrl+2", "\000"s, "Ctrl+2"},
    // UTF-8.
    {"umlaut, e acute and sharp s as CP437", "\xc3\xa4\xc3\xa9\xc3\x9f", "#132 | #130 | #225"},
    {"three-byte character CP437 has", "\xe2\x96\x91", "#176"},
    {"character CP437 lacks is dropped whole", "\xe2\x82\xac" "a", "drop 3 | 'a'"},
    {"four-byte character CP437 lacks", "\xf0\x9f\x98\x80", "drop 4"},
    {"stray continuation byte", "\x80" "a", "drop 1 | 'a'"},
    {"lead byte then ASCII drops the lead only", "\xc3" "a", "drop 1 | 'a'"},
    {"broken three-byte character drops its good start", "\xe2\x96" "a", "drop 2 | 'a'"},
    {"overlong forms", "\xc0\xaf\xe0\x80\xaf", "drop 1 | drop 1 | drop 1 | drop 1 | drop 1"},
    {"surrogate", "\xed\xa0\x80", "drop 1 | drop 1 | drop 1"},
    {"beyond U+10FFFF", "\xf4\x90\x80\x80\xf5", "drop 1 | drop 1 | drop 1 | drop 1 | drop 1"},
    {"unfinished character waits", "\xc3", "pending 1", false},
    {"unfinished character dropped when stalled", "\xe2\x96", "drop 2"},
    // Escape.
    {"lone ESC stalled is Escape", "\033", "Escape"},
    {"lone ESC not stalled waits", "\033", "pending 1", false},
    {"ESC ESC stalled is two Escapes", "\033\033", "Escape | Escape"},
    {"ESC ESC then a letter", "\033\033a", "Escape | Escape | 'a'"},
    // A mouse report carries its modifiers in its own bits: an ESC before it is Escape.
    {"ESC then an SGR mouse report", "\033\033[<0;38;15M", "Escape | press left @15,38"},
    {"ESC then an X10 mouse report", "\033\033[M !!", "Escape | press left @1,1"},
    {"ESC then an unfinished SGR report stalled", "\033\033[<0;3", "Escape | drop 6"},
    // An Escape and the next key may come in one read: an ESC before a sequence is Escape.
    {"Escape then a cursor key in one read", "\033\033[B", "Escape | Down"},
    {"Escape then an SS3 key in one read", "\033\033OA", "Escape | Up"},
    {"Escape then Page Up in one read", "\033\033[5~", "Escape | PgUp"},
    {"Escape then a modified key in one read", "\033\033[3;3~", "Escape | Delete"},
    {"Escape then an SS3 F1 in one read", "\033\033OP", "Escape | F1"},
    {"ESC ESC O then a control byte", "\033\033O\r", "Escape | Escape | 'O' | Enter"},
    {"ESC ESC O stalled", "\033\033O", "Escape | Escape | 'O'"},
    {"ESC ESC with an unknown CSI", "\033\033[I", "Escape | drop 3"},
    {"ESC ESC [ stalled", "\033\033[", "Escape | Escape | '['"},
    // tmux and GNU screen pass Escape then a key on as ESC and the key in one write, the form
    // of Alt+key, which the editor does not bind: it is Escape, then the key.
    {"ESC and a letter of either case is Escape, then the letter", "\033q\033M\033z\033L",
     "Escape | 'q' | Escape | 'M' | Escape | 'z' | Escape | 'L'"},
    {"ESC and a digit, minus or equals", "\0331\0330\033-\033=",
     "Escape | '1' | Escape | '0' | Escape | '-' | Escape | '='"},
    {"ESC and other printable or control bytes", "\033;\033~\033\r\033\x7f",
     "Escape | ';' | Escape | '~' | Escape | Enter | Escape | Backspace"},
    {"ESC and plus, which could start a character set choice", "\033+\0335",
     "Escape | '+' | Escape | '5'"},
    {"ESC and a UTF-8 character", "\033\xc3\xa4", "Escape | #132"},
    {"ESC and a broken UTF-8 character", "\033\xc3" "a", "Escape | drop 1 | 'a'"},
    {"ESC and an unfinished UTF-8 character stalled", "\033\xe2\x96", "Escape | drop 2"},
    {"character set choices are dropped whole", "\033(B\033(0\033#8\033 F\033$(Ba",
     "drop 3 | drop 3 | drop 3 | drop 3 | drop 4 | 'a'"},
    {"ESC and an intermediate cut by a control byte", "\033(\r", "Escape | '(' | Enter"},
    {"ESC and an intermediate stalled", "\033(", "Escape | '('"},
    {"ESC and an intermediate not stalled waits", "\033(", "pending 2", false},
    {"long escape sequence", "\033(" + std::string(300, ' ') + "B" "a",
     "drop 255 in escape sequence | drop 48 | 'a'"},
    // CSI and SS3 keys.
    {"cursor keys", "\033[A\033[B\033[C\033[D\033[H\033[F",
     "Up | Down | Right | Left | Home | End"},
    {"Shift+Tab", "\033[Z", "Shift+Tab"},
    {"modified cursor keys and F1-F4", "\033[1;5A\033[1;2D\033[1;8P\033[1;3S",
     "Up | Left | F1 | F4"},
    {"F1-F4 need the 1;m form in CSI", "\033[P", "drop 3"},
    {"modifier out of range", "\033[1;9A\033[2;1A", "drop 6 | drop 6"},
    {"tilde keys", "\033[1~\033[2~\033[3~\033[4~\033[5~\033[6~\033[7~\033[8~",
     "Home | Insert | Delete | End | PgUp | PgDn | Home | End"},
    {"tilde F keys", "\033[11~\033[15~\033[17~\033[21~\033[23~\033[24~",
     "F1 | F5 | F6 | F10 | F11 | F12"},
    {"tilde keys with modifiers", "\033[5;2~\033[24;2~", "PgUp | F12"},
    {"Ctrl+Page Up and Down, also with Shift", "\033[5;5~\033[6;5~\033[6;6~\033[3;5~",
     "Ctrl+PgUp | Ctrl+PgDn | Ctrl+PgDn | Delete"},
    {"unknown tilde numbers", "\033[16~\033[25~\033[200~\033[201~",
     "drop 5 | drop 5 | drop 6 | drop 6"},
    // rxvt: a final '^' is Ctrl, '$' Shift, '@' both.
    {"rxvt Ctrl+Page Up and Down", "\033[5^\033[6^", "Ctrl+PgUp | Ctrl+PgDn"},
    {"rxvt Shift and Ctrl+Shift page keys", "\033[5$\033[6$\033[5@\033[6@",
     "PgUp | PgDn | Ctrl+PgUp | Ctrl+PgDn"},
    {"rxvt modifier finals on the editing keys", "\033[2^\033[3$\033[7@\033[8^\033[2$\033[4@",
     "Insert | Delete | Home | End | Insert | End"},
    {"rxvt F keys with modifier finals", "\033[11^\033[15$\033[23@\033[24^",
     "F1 | F5 | F11 | F12"},
    {"rxvt finals after an unknown number or two numbers", "\033[16^\033[5;5^\033[5;2@a",
     "drop 5 | drop 6 | drop 6 | 'a'"},
    {"dollar after a number of no key is an intermediate", "\033[9$xa", "drop 5 | 'a'"},
    {"mode reports with a dollar are dropped whole", "\033[4;2$ya\033[?1;2$y",
     "drop 7 | 'a' | drop 8"},
    {"rxvt Shift and Ctrl arrows", "\033[a\033[b\033[c\033[d\033Oa\033Od",
     "Up | Down | Right | Left | Up | Left"},
    // The Linux console.
    {"Linux console F1-F5", "\033[[A\033[[B\033[[C\033[[D\033[[E", "F1 | F2 | F3 | F4 | F5"},
    {"Linux console form with another byte is dropped whole", "\033[[Fa\033[[1a\033[[[a",
     "drop 4 | 'a' | drop 4 | 'a' | drop 4 | 'a'"},
    {"Linux console form cut by a control byte", "\033[[\r", "drop 3 | Enter"},
    {"Linux console form stalled", "\033[[", "drop 3"},
    {"Linux console Shift+Tab", "\033\t", "Shift+Tab"},
    // SS3, the keypad in application mode among them.
    {"SS3 keys", "\033OA\033OH\033OF\033OP\033OS",
     "Up | Home | End | F1 | F4"},
    {"keypad plus and minus in application mode", "\033Ok\033Om", "keypad + | keypad -"},
    {"keypad Enter in application mode", "\033OM", "Enter"},
    {"keypad operators type their characters", "\033Oj\033Ol\033On\033Oo\033OX",
     "'*' | ',' | '.' | '/' | '='"},
    {"keypad digits type digits", "\033Op\033Oq\033Ou\033Oy", "'0' | '1' | '5' | '9'"},
    {"unknown SS3", "\033Oz\033OZ", "drop 3 | drop 3"},
    {"SS3 with a modifier", "\033O5A\033O2P\033O1;5D\033O5j", "Up | F1 | Left | '*'"},
    {"SS3 with an unknown number or final", "\033O12A\033O5z\033O1;2;3A",
     "drop 5 | drop 4 | drop 8"},
    {"SS3 with a digit stalled is dropped", "\033O1", "drop 3"},
    {"long SS3", "\033O" + std::string(300, '5') + "Aa",
     "drop 255 in control sequence | drop 48 | 'a'"},
    {"ESC O then a control byte is Escape, O and the byte", "\033O\r", "Escape | 'O' | Enter"},
    {"ESC O stalled is Escape, then O", "\033O", "Escape | 'O'"},
    // Other CSI.
    {"focus reports and device reports", "\033[I\033[O\033[?62;22c\033[12;40R",
     "drop 3 | drop 3 | drop 9 | drop 8"},
    {"intermediates", "\033[2 q", "drop 5"},
    {"unknown finals are dropped whole", "\033[5x\033[1;5z\033[E", "drop 4 | drop 6 | drop 3"},
    {"malformed CSI ends before the bad byte", "\033[12\033[A", "drop 4 | Up"},
    {"malformed CSI with a control byte", "\033[1\ra", "drop 3 | Enter | 'a'"},
    {"ESC [ stalled is Escape, then [", "\033[", "Escape | '['"},
    {"ESC [ then a control byte", "\033[\r", "Escape | '[' | Enter"},
    {"unfinished CSI stalled", "\033[1;5", "drop 5"},
    {"unfinished CSI waits", "\033[1;5", "pending 5", false},
    {"longest CSI", "\033[" + std::string(253, '1') + "A", "drop 256"},
    // Longer than the buffer holds: dropped to its end, in pieces.
    {"CSI one byte longer than the buffer", "\033[" + std::string(254, '1') + "A",
     "drop 255 in control sequence | drop 2"},
    {"long CSI cut by a control byte", "\033[" + std::string(300, '1') + "\ra",
     "drop 255 in control sequence | drop 47 | Enter | 'a'"},
    {.name = "long CSI ended by a pause",
     .input = "\033[" + std::string(300, '1'),
     .events = "drop 255 in control sequence | drop 47 | '5'",
     .after_pause = "5"},
    // String sequences.
    {"OSC ends at BEL", "\033]11;rgb:0000/0000/0000\007a", "drop 24 | 'a'"},
    {"DCS ends at ST", "\033P1$r0m\033\\a", "drop 9 | 'a'"},
    {"APC, PM and SOS", "\033_x\007\033^x\007\033Xx\007", "drop 4 | drop 4 | drop 4"},
    {"ESC inside ends the string before it", "\033]0;t\033[A", "drop 5 | Up"},
    {"unfinished string stalled", "\033]0;title", "drop 9"},
    {"unfinished string ending in ESC stalled", "\033]0;t\033", "drop 6"},
    {"ESC P, X or ] alone stalled is Escape, then the byte", "\033P", "Escape | 'P'"},
    {"ESC X alone stalled", "\033X", "Escape | 'X'"},
    {"ESC ] alone stalled", "\033]", "Escape | ']'"},
    {"ESC ] then a control byte starts a string", "\033]\r\007", "drop 4"},
    // Longer than the buffer holds: dropped to its end, in pieces, whatever bytes it carries.
    {"OSC of 300 bytes with digits, CR and Ctrl+S in its tail",
     "\033]0;" + std::string(290, 'x') + "255\r\x13\007", "drop 255 in string | drop 45"},
    {"long OSC ends at BEL", "\033]" + std::string(300, 'x') + "\007a",
     "drop 255 in string | drop 48 | 'a'"},
    {"long DCS ends at ST", "\033P" + std::string(400, 'x') + "\033\\a",
     "drop 255 in string | drop 149 | 'a'"},
    {"APC of many buffers", "\033_" + std::string(1000, '1') + "\007",
     "drop 255 in string | drop 255 in string | drop 255 in string | drop 238"},
    {"ESC inside a long string ends it before the ESC", "\033]" + std::string(300, 'x') + "\033[A",
     "drop 255 in string | drop 47 | Up"},
    {"long string with its ST at the limit", "\033]" + std::string(253, 'x') + "\033\\",
     "drop 255 in string | drop 2"},
    {"long string with an ESC at the limit that starts a key",
     "\033]" + std::string(253, 'x') + "\033[A", "drop 255 in string | Up"},
    {.name = "long string ended by a pause",
     .input = "\033]" + std::string(300, 'x'),
     .events = "drop 255 in string | drop 47 | 'a'",
     .after_pause = "a"},
    {.name = "long string ending in ESC at a pause",
     .input = "\033]" + std::string(300, 'x') + "\033",
     .events = "drop 255 in string | drop 48 | '\\'",
     .after_pause = "\\"},
    // SGR mouse.
    {"SGR press and release", "\033[<0;38;15M\033[<2;1;1m",
     "press left @15,38 | release right @1,1"},
    {"SGR middle, modifiers ignored", "\033[<29;5;6M", "press middle @6,5"},
    {"SGR motion with and without a button", "\033[<32;2;3M\033[<35;4;5M",
     "motion left @3,2 | motion none @5,4"},
    {"SGR wheel", "\033[<64;7;8M\033[<65;7;8M\033[<64;7;8m",
     "press wheel @8,7 | press wheel @8,7 | drop 10"},
    {"SGR extra buttons", "\033[<128;1;1M\033[<129;1;1m", "drop 11 | drop 11"},
    {"SGR release of no button", "\033[<3;9;9m", "release none @9,9"},
    // Some terminals send motion with no button held without the motion bit (31 rather than 35).
    {"SGR no button without the motion bit is motion", "\033[<3;9;9M\033[<31;2;3M\033[<39;4;5M",
     "motion none @9,9 | motion none @3,2 | motion none @5,4"},
    {"SGR largest coordinates", "\033[<0;99999;99999M", "press left @99999,99999"},
    {"SGR bad coordinates", "\033[<0;0;1M\033[<0;1;0M\033[<0;123456;1M",
     "drop 9 | drop 9 | drop 14"},
    {"SGR missing or extra parameters", "\033[<0;1M\033[<;1;1M\033[<0;1;1;1M\033[<0;1;1x",
     "drop 7 | drop 8 | drop 11 | drop 9"},
    // More numbers than a sequence can carry: malformed, dropped whole.
    {"SGR with a fourth number", "\033[<0;10;20;5M" "a", "drop 13 | 'a'"},
    {"tilde key with a fourth number", "\033[1;2;3;4~" "a", "drop 10 | 'a'"},
    {"many numbers", "\033[1;2;3;4;5;6;7;8;99999;1;1;1A\033[<0;1;1;1;1;1;1;1;1;1;1;1m",
     "drop 30 | drop 27"},
    // X10 mouse.
    {"X10 press, release (no button: motion), motion, wheel", "\033[M !!\033[M#\"#\033[M@$%\033[Ma&'",
     "press left @1,1 | motion none @3,2 | motion left @5,4 | press wheel @7,6"},
    {"X10 no-button motion as 31 and as 35", "\033[M?()\033[MC*+",
     "motion none @9,8 | motion none @11,10"},
    {"X10 coordinates beyond 94", "\033[M!\xff\xa0", "press middle @128,223"},
    {"X10 out of range", "\033[M\037!!\033[M  !\033[M ! ", "drop 6 | drop 6 | drop 6"},
    {"X10 extra buttons", "\033[M\xa0!!", "drop 6"},
    {"X10 raw bytes include ESC", "\033[M\033[A", "drop 6"},
    {"X10 unfinished stalled", "\033[M !", "drop 5"},
    {"X10 unfinished waits", "\033[M !", "pending 5", false},
};

class InputDecoderCase : public ::testing::TestWithParam<Case> {};

TEST_P(InputDecoderCase, DecodesAlikeWholeAndByteByByte) {
  const Case& c = GetParam();
  // How the bytes are split into reads must not change the events. So a limit counts even when the
  // end is already in view: the 257-byte CSI gives "drop 255 in control sequence | drop 2" when
  // fed whole too, just as when its last byte has not come yet.
  EXPECT_EQ(decode_stream(c.input, c.after_pause, Feed::kWhole, c.stall), c.events);
  EXPECT_EQ(decode_stream(c.input, c.after_pause, Feed::kByteByByte, c.stall), c.events);
}

// On every prefix, from each point the stream reaches and in the state it has there: lengths
// within the buffer, stalled never waits, stalling only settles what would otherwise wait, and
// an answer that leaves the stream inside a sequence leaves a byte for the deadline to end it.
TEST_P(InputDecoderCase, KeepsItsContractOnEveryPrefix) {
  const Case& c = GetParam();
  // The pause itself is not replayed: this test checks rules that hold for any bytes, not the
  // events of the case.
  const std::string input = c.input + c.after_pause;
  InputState state = InputState::kReady;
  for (std::size_t at = 0; at < input.size();) {
    const auto rest = as_bytes(input).subspan(at);
    // Starts at 1, as the reading loop never asks about an empty buffer, and goes one past the
    // limit to cover a buffer that holds more than a sequence may take.
    for (std::size_t size = 1; size <= std::min(rest.size(), kMaxSequenceLength + 1); ++size) {
      SCOPED_TRACE("bytes " + std::to_string(at) + " to " + std::to_string(at + size));
      const auto bytes = rest.first(size);
      const Decoded waiting = decode_input(bytes, false, state);
      const Decoded stalled = decode_input(bytes, true, state);
      // A stalled answer that still waited would leave the reading loop with nothing to try.
      ASSERT_NE(stalled.kind, Decoded::Kind::kNeedMore);
      ASSERT_GE(stalled.length, 1u);
      ASSERT_LE(stalled.length, size);
      if (stalled.state != InputState::kReady) {
        // If all bytes went, the buffer would be empty while the state stayed inside the sequence.
        // A loop like drain does not call the decoder on an empty buffer, so no stall could end
        // the sequence, and the next key would be swallowed as part of it.
        ASSERT_LT(stalled.length, size);
      }
      if (waiting.kind == Decoded::Kind::kNeedMore) {
        // Waiting must change nothing, so that the same bytes can be offered again with more
        // behind them.
        EXPECT_EQ(waiting.length, 0u);
        EXPECT_EQ(waiting.state, state);
      } else {
        // The text covers the kind, the key or report, and the state. The length is compared on
        // its own because the text gives it for discards only.
        EXPECT_EQ(describe(waiting), describe(stalled));
        EXPECT_EQ(waiting.length, stalled.length);
      }
    }
    const auto window = rest.first(std::min(rest.size(), kMaxSequenceLength));
    // Asked as stalled so that an unfinished tail also gives a length; a waiting answer has length
    // 0 and would keep `at` in place. The loop above has already asserted a length of at least 1
    // for this same window and state, so the walk ends.
    const Decoded step = decode_input(window, true, state);
    at += step.length;
    state = step.state;
  }
}

// A case's name as a test's: its words joined by '_', other characters left out.
std::string test_name(const ::testing::TestParamInfo<Case>& info) {
  std::string name;
  bool gap = false;
  for (const char c : std::string_view(info.param.name)) {
    // GoogleTest allows only ASCII letters, digits and '_' in a parameter's name, so the ranges
    // are spelled out and do not depend on the locale.
    const bool word = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
    if (!word) {
      // A run of other characters makes a single gap, and none before the first word. The '_' is
      // written only when another word follows, so a name cannot end in one: "ESC ] alone stalled"
      // becomes ESC_alone_stalled.
      gap = !name.empty();
      continue;
    }
    if (gap) name += '_';
    name += c;
    gap = false;
  }
  return name;
}

// Gives both TEST_P bodies one test for each entry of kCases, so a new entry needs no registration
// of its own.
INSTANTIATE_TEST_SUITE_P(Sequences, InputDecoderCase, ::testing::ValuesIn(kCases), test_name);

TEST(InputDecoder, NeverWaitsOnAFullBuffer) {
  const struct {
    InputState state;
    std::string input;
    // The state the answer must leave behind. Two inputs are strings of exactly 256 bytes with an
    // ESC last: 255 are dropped and the ESC stays, because the next byte decides whether it ends
    // the string as ST or starts a key.
    InputState then;
  } unfinished[] = {
      {InputState::kReady, "\033[" + std::string(400, ';'), InputState::kControlSequence},
      {InputState::kReady, "\033O" + std::string(400, '1'), InputState::kControlSequence},
      {InputState::kReady, "\033(" + std::string(400, ' '), InputState::kEscapeSequence},
      {InputState::kReady, "\033P" + std::string(400, 'x'), InputState::kString},
      {InputState::kReady, "\033]" + std::string(253, 'x') + "\033", InputState::kString},
      {InputState::kControlSequence, std::string(400, '1'), InputState::kControlSequence},
      {InputState::kEscapeSequence, std::string(400, '#'), InputState::kEscapeSequence},
      {InputState::kString, std::string(400, 'x'), InputState::kString},
      {InputState::kString, std::string(255, 'x') + "\033", InputState::kString},
  };
  for (const auto& [state, input, then] : unfinished) {
    // Tries a buffer that is just full and one that holds more. Each input must have at least
    // kMaxSequenceLength bytes, as first(size) must not reach past its end.
    for (std::size_t size : {kMaxSequenceLength, input.size()}) {
      SCOPED_TRACE(input.substr(0, 3) + ", " + std::to_string(size) + " bytes");
      // Not stalled, which is when a decoder may wait. With a full buffer it must not, since there
      // is no room for the byte it would wait for.
      const Decoded d = decode_input(as_bytes(input).first(size), false, state);
      EXPECT_EQ(d.kind, Decoded::Kind::kDiscard);
      // 255 of 256 bytes: the one kept back gives a later stall something to end the sequence
      // with.
      EXPECT_EQ(d.length, kMaxSequenceLength - 1);
      EXPECT_EQ(d.state, then);
    }
  }
}

}  // namespace
}  // namespace kistwart
