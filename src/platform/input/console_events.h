#pragma once
// The Windows console's key and mouse records as the same keys and mouse reports the terminal
// decoder gives: pure functions over plain copies of the records' fields, so they are tested on
// every system.

#include <cstdint>
#include <optional>
#include <vector>

#include "platform/input/input_decoder.h"
#include "platform/input/key.h"

namespace kistwart {

// The control key state bits of a console record, as the console API numbers them.
namespace console_keys {
inline constexpr std::uint32_t kRightAlt = 0x0001;
inline constexpr std::uint32_t kLeftAlt = 0x0002;
inline constexpr std::uint32_t kRightCtrl = 0x0004;
inline constexpr std::uint32_t kLeftCtrl = 0x0008;
inline constexpr std::uint32_t kShift = 0x0010;
}  // namespace console_keys

// What a key event record says.
struct ConsoleKey {
  bool down = true;
  std::uint16_t virtual_key = 0;  // the VK_ code
  char16_t character = 0;         // the UTF-16 unit typed, 0 for none
  std::uint32_t control_keys = 0;
  std::uint16_t repeat = 1;       // a held key's presses in one record
};

// What a mouse event record says; the position counts cells of the screen buffer from 0.
struct ConsoleMouse {
  int x = 0;
  int y = 0;
  std::uint32_t buttons = 0;  // the button state: bit 0 left, bit 1 right, bit 2 middle
  std::uint32_t flags = 0;    // 0 for a button change, else moved, double click, wheel
};

// The key a record stands for; nothing for a release, a modifier alone, or a key the terminal
// decoder would not give either.
std::optional<Key> console_key(const ConsoleKey& key);

// Every key a record stands for: one for each press its repeat count holds (at least one), as
// many as the keyboard buffer can take.
std::vector<Key> console_presses(const ConsoleKey& key);

// The POSIX signal whose ending a console control event stands for, so that the exit codes are
// the same: Ctrl+C and Ctrl+Break end as SIGINT (2), closing the window, logging off and shutting
// down as SIGHUP (1); 0 for an event that ends nothing.
int console_ending(std::uint32_t control_event);

// Mouse records carry the buttons held, not what changed: the translator keeps the last state and
// turns each record into the press, release and motion reports of the terminal's mouse.
class ConsoleMouseTranslator {
 public:
  // `top` and `left` are the buffer cell shown in the window's first row and column.
  std::vector<MouseReport> translate(const ConsoleMouse& record, int top = 0, int left = 0);

 private:
  std::uint32_t held_ = 0;
};

}  // namespace kistwart
