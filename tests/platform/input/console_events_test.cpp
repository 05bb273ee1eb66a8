#include "platform/input/console_events.h"

#include <gtest/gtest.h>

#include "platform/error.h"
#include "platform/input/keyboard.h"

#include <span>
#include <string>
#include <vector>

namespace kistwart {
namespace {

using namespace std::string_literals;
namespace keys = console_keys;

// What the terminal decoder makes of a whole sequence: the key, or nothing when it drops it.
std::optional<Key> terminal_key(const std::string& bytes) {
  if (bytes.empty()) return std::nullopt;
  std::span<const std::uint8_t> span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
  // The true says that the input has stalled, so a lone ESC is settled as Escape at once.
  Decoded d = decode_input(span, true);
  // Without this, a decoder that took just the ESC of "\x1b[A" would answer Escape and leave two
  // bytes unnoticed.
  EXPECT_EQ(d.length, bytes.size()) << "the decoder took part of the sequence only";
  if (d.kind != Decoded::Kind::kKey) return std::nullopt;
  return d.key;
}

struct KeyCase {
  const char* name;
  // In order: pressed or released, the virtual key code, the UTF-16 character, the modifier and
  // lock flags; a fifth value, where given, is the repeat count.
  ConsoleKey record;
  std::string terminal;  // what a terminal sends for the same key ("" for nothing)
};

// Set for keys of the separate cursor block and for the keypad's Enter. "Up" and "keypad Up"
// differ in this flag alone and must give the same key.
constexpr std::uint32_t kEnhanced = 0x0100;
constexpr std::uint32_t kNumLock = 0x0020;

// Every key reads as the terminal decoder reads the bytes a terminal sends for it.
TEST(ConsoleKeys, ReadAsTheTerminalDecoderReadsTheSameKey) {
  const KeyCase cases[] = {
      {"a", {true, 'A', u'a', kNumLock}, "a"},
      {"Shift+a", {true, 'A', u'A', keys::kShift}, "A"},
      {"keypad +", {true, 0x6B, u'+', kNumLock}, "+"},
      {"a digit", {true, '7', u'7', 0}, "7"},
      {"umlaut", {true, 0xDE, u'ä', 0}, "\xc3\xa4"},
      {"a character CP437 lacks", {true, 'E', u'€', keys::kRightAlt | keys::kLeftCtrl}, "\xe2\x82\xac"},
      {"Enter", {true, 0x0D, u'\r', 0}, "\r"},
      {"keypad Enter", {true, 0x0D, u'\r', kEnhanced}, "\r"},
      {"Tab", {true, 0x09, u'\t', 0}, "\t"},
      {"Shift+Tab", {true, 0x09, u'\t', keys::kShift}, "\x1b[Z"},
      {"Backspace", {true, 0x08, u'\b', 0}, "\x7f"},
      {"Ctrl+Backspace", {true, 0x08, 0x7F, keys::kLeftCtrl}, "\x08"},
      {"Ctrl+S", {true, 'S', 0x13, keys::kLeftCtrl}, "\x13"},
      {"Ctrl+Shift+A", {true, 'A', 0x01, keys::kRightCtrl | keys::kShift}, "\x01"},
      {"Ctrl+2", {true, '2', 0, keys::kLeftCtrl}, "\x00"s},
      {"Escape", {true, 0x1B, 0x1B, 0}, "\x1b"},
      {"Escape without its character, as wine gives it", {true, 0x1B, 0, 0}, "\x1b"},
      {"Up", {true, 0x26, 0, kEnhanced}, "\x1b[A"},
      {"keypad Up", {true, 0x26, 0, 0}, "\x1bOA"},
      {"Down", {true, 0x28, 0, kEnhanced}, "\x1b[B"},
      {"Left", {true, 0x25, 0, kEnhanced}, "\x1b[D"},
      {"Right", {true, 0x27, 0, kEnhanced}, "\x1b[C"},
      {"Home", {true, 0x24, 0, kEnhanced}, "\x1b[H"},
      {"End", {true, 0x23, 0, kEnhanced}, "\x1b[4~"},
      {"Page Up", {true, 0x21, 0, kEnhanced}, "\x1b[5~"},
      {"Page Down", {true, 0x22, 0, kEnhanced}, "\x1b[6~"},
      {"Ctrl+Page Up", {true, 0x21, 0, keys::kLeftCtrl | kEnhanced}, "\x1b[5;5~"},
      {"Ctrl+Page Down", {true, 0x22, 0, keys::kRightCtrl | kEnhanced}, "\x1b[6;5~"},
      {"Insert", {true, 0x2D, 0, kEnhanced}, "\x1b[2~"},
      {"Delete", {true, 0x2E, 0, kEnhanced}, "\x1b[3~"},
      {"F1", {true, 0x70, 0, 0}, "\x1bOP"},
      {"F2", {true, 0x71, 0, 0}, "\x1bOQ"},
      {"Shift+F2", {true, 0x71, 0, keys::kShift}, "\x1b[1;2Q"},
      {"F5", {true, 0x74, 0, 0}, "\x1b[15~"},
      {"F10", {true, 0x79, 0, 0}, "\x1b[21~"},
      {"F11", {true, 0x7A, 0, 0}, "\x1b[23~"},
      {"F12", {true, 0x7B, 0, 0}, "\x1b[24~"},
      {"Alt+Up", {true, 0x26, 0, keys::kLeftAlt | kEnhanced}, "\x1b[1;3A"},
      {"AltGr+Q gives @", {true, 'Q', u'@', keys::kRightAlt | keys::kLeftCtrl}, "@"},
      {"Shift alone", {true, 0x10, 0, keys::kShift}, ""},
      {"Ctrl alone", {true, 0x11, 0, keys::kLeftCtrl}, ""},
      {"Caps Lock", {true, 0x14, 0, 0}, ""},
      {"keypad 5 without Num Lock", {true, 0x0C, 0, 0}, ""},
      {"a released", {false, 'A', u'a', 0}, ""},
      {"Up released", {false, 0x26, 0, kEnhanced}, ""},
      {"Alt released after keypad 0233", {false, 0x12, u'é', 0}, "\xc3\xa9"},
      {"a lone surrogate", {true, 0, 0xD83D, 0}, ""},
  };
  for (const KeyCase& c : cases) {
    EXPECT_EQ(console_key(c.record), terminal_key(c.terminal)) << c.name;
  }
}

// The console tells Alt+x from Escape then x, which a terminal sends alike (the decoder reads
// Escape, then x): a character with Alt is its Alt code, or nothing where it has none.
TEST(ConsoleKeys, AltWithACharacterIsItsAltCode) {
  const struct {
    const char* name;
    ConsoleKey record;
    std::optional<Key> key;
  } cases[] = {
      {"Alt+x", {true, 'X', u'x', keys::kLeftAlt}, Key::code(*alt_code('x'))},
      {"Alt+1", {true, '1', u'1', keys::kRightAlt}, Key::code(*alt_code('1'))},
      {"Alt+Enter", {true, 0x0D, u'\r', keys::kLeftAlt}, std::nullopt},
      {"Alt+umlaut", {true, 0xDE, u'ä', keys::kLeftAlt}, std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(console_key(c.record), c.key) << c.name;
}

// A held key comes as one record with its count of presses.
TEST(ConsoleKeys, ARecordWithARepeatCountIsThatManyKeys) {
  // The capped case takes its length from KeyQueue::kCapacity, so it follows the queue's size as
  // long as that stays at or below the 500 presses in the record.
  const struct {
    const char* name;
    ConsoleKey record;
    std::vector<Key> keys;
  } cases[] = {
      {"three presses of a", {true, 'A', u'a', 0, 3}, {Key::character('a'), Key::character('a'), Key::character('a')}},
      {"three of Down", {true, 0x28, 0, kEnhanced, 3}, std::vector<Key>(3, Key::code(PcKey::kDown))},
      {"a count of 0 is one press", {true, 'A', u'a', 0, 0}, {Key::character('a')}},
      {"more than the keyboard buffer holds", {true, 'A', u'a', 0, 500},
       std::vector<Key>(KeyQueue::kCapacity, Key::character('a'))},
      {"a release, whatever its count", {false, 'A', u'a', 0, 3}, {}},
      {"Shift alone", {true, 0x10, 0, keys::kShift, 3}, {}},
  };
  for (const auto& c : cases) EXPECT_EQ(console_presses(c.record), c.keys) << c.name;
}

// Ctrl+C ends as an interrupt does, closing the window as a hang-up: 130 and 129.
TEST(ConsoleControlEvents, EndAsTheSignalsTheyStandFor) {
  // 130 is 128 plus 2, the number of SIGINT, and 129 is 128 plus 1, that of SIGHUP.
  const std::pair<std::uint32_t, int> cases[] = {
      {0, 130},  // Ctrl+C
      {1, 130},  // Ctrl+Break
      {2, 129},  // the window closed
      {5, 129},  // logging off
      {6, 129},  // shutting down
  };
  for (const auto& [event, exit_code] : cases) {
    EXPECT_EQ(SignalEnd(console_ending(event)).exit_code(), exit_code) << "event " << event;
  }
  EXPECT_EQ(console_ending(3), 0);
}

// A mouse report as the terminal's SGR form gives it.
MouseReport sgr(const std::string& sequence) {
  std::span<const std::uint8_t> span(reinterpret_cast<const std::uint8_t*>(sequence.data()), sequence.size());
  Decoded d = decode_input(span, true);
  EXPECT_EQ(d.kind, Decoded::Kind::kMouse) << sequence.substr(1);
  return d.mouse;
}

struct MouseStep {
  const char* name;
  // In order: column and row in the screen buffer, both from 0, the buttons held, and the kind of
  // event. SGR counts from 1, so {9, 4} matches column 10, row 5.
  ConsoleMouse record;
  std::vector<std::string> terminal;  // the SGR reports a terminal sends for the same step
  // The window's first visible row in the screen buffer, as `left` is its first column. With top
  // 110, buffer row 112 is reported as 112 - 110 + 1 = 3.
  int top = 0;
  int left = 0;
};

// The first four values belong in a record's last field, the three after them in its button field.
// The numbers overlap, kMoved and kLeft both being 0x1, so a mix-up still compiles.
constexpr std::uint32_t kMoved = 0x1;
constexpr std::uint32_t kDoubleClick = 0x2;
constexpr std::uint32_t kWheeled = 0x4;
constexpr std::uint32_t kHorizontalWheel = 0x8;
constexpr std::uint32_t kLeft = 0x1;
constexpr std::uint32_t kRight = 0x2;
constexpr std::uint32_t kMiddle = 0x4;

std::string describe(const MouseReport& r) {
  return std::to_string(static_cast<int>(r.kind)) + "/" + std::to_string(static_cast<int>(r.button)) +
         " @" + std::to_string(r.row) + "," + std::to_string(r.column);
}

// One session of records in order: each gives the reports the terminal's mouse gives.
TEST(ConsoleMouse, RecordsReadAsTheTerminalsReports) {
  // A wheel's turn is a signed number in the upper 16 bits of the button field: 0x0078 is 120,
  // 0xFF88 is -120. The lower bits still hold the left button, so a turn must not count as a
  // release. When right and middle give way to left in one record, the press is reported first,
  // then the releases of right and middle.
  const MouseStep steps[] = {
      {"motion, no button", {9, 4, 0, kMoved}, {"\x1b[<35;10;5M"}},
      {"left press", {9, 4, kLeft, 0}, {"\x1b[<0;10;5M"}},
      {"drag with left", {11, 4, kLeft, kMoved}, {"\x1b[<32;12;5M"}},
      {"left release", {11, 4, 0, 0}, {"\x1b[<0;12;5m"}},
      {"double click's second press", {11, 4, kLeft, kDoubleClick}, {"\x1b[<0;12;5M"}},
      {"wheel while left is held", {11, 4, kLeft | 0x00780000, kWheeled}, {"\x1b[<64;12;5M"}},
      {"sideways wheel", {11, 4, kLeft | 0xFF880000, kHorizontalWheel}, {"\x1b[<66;12;5M"}},
      {"left release after the wheel", {11, 4, 0, 0}, {"\x1b[<0;12;5m"}},
      {"right press", {0, 0, kRight, 0}, {"\x1b[<2;1;1M"}},
      {"middle too", {0, 0, kRight | kMiddle, 0}, {"\x1b[<1;1;1M"}},
      {"drag with both", {79, 49, kRight | kMiddle, kMoved}, {"\x1b[<34;80;50M"}},
      {"both let go, left down at once", {79, 49, kLeft, 0},
       {"\x1b[<0;80;50M", "\x1b[<2;80;50m", "\x1b[<1;80;50m"}},
      {"left release in a scrolled window", {5, 112, 0, 0}, {"\x1b[<0;6;3m"}, 110, 0},
      {"motion above the window", {5, 100, 0, kMoved}, {}, 110, 0},
      {"motion in a window scrolled sideways", {25, 112, 0, kMoved}, {"\x1b[<35;6;3M"}, 110, 20},
  };
  // Shared by all steps, because a record tells only which buttons are down now: the one with no
  // buttons is a left release just because left was down before. Steps cannot be reordered freely.
  ConsoleMouseTranslator translator;
  for (const MouseStep& step : steps) {
    std::vector<std::string> expected;
    for (const std::string& report : step.terminal) expected.push_back(describe(sgr(report)));
    std::vector<std::string> got;
    for (const MouseReport& report : translator.translate(step.record, step.top, step.left)) {
      got.push_back(describe(report));
    }
    EXPECT_EQ(got, expected) << step.name;
  }
}

}  // namespace
}  // namespace kistwart
