#pragma once
// The VT sequences that set up the terminal's full screen and give it back, in the fewest bytes
// that keep each mode: modes that every terminal takes together share one sequence.

#include <string_view>

namespace kistwart {

// The alternate screen and the mouse, in layers: 1000, 1002 and 1003 each in a sequence of its own,
// so that a terminal that lacks a later mode still reports clicks, and the SGR form last. Then the
// terminal's cursor hidden and its wrapping off (the renderer places every row itself).
inline constexpr std::string_view kScreenOn = "\x1b[?1049;1000h\x1b[?1002h\x1b[?1003;1006h\x1b[?25;7l";
inline constexpr std::string_view kClearScreen = "\x1b[m\x1b[2J";
// The teardown: the screen blanked in the terminal's own colours (a terminal without an alternate
// screen is left clean too), mouse off and the alternate screen left in one sequence, cursor and
// wrapping on; each only as it was set. An array, for the crash handler to write as it is.
inline constexpr char kRestore[] = "\x1b[m\x1b[2J\x1b[?1003;1002;1000;1006;1049l\x1b[?25;7h";
inline constexpr std::string_view kResizeRequest = "\x1b[8;50;80t";

}  // namespace kistwart
