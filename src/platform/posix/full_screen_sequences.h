#pragma once
// The VT sequences that set up the terminal's full screen and give it back. Modes that every
// terminal takes together share one sequence; the mouse is asked for mode by mode.

#include <string_view>

namespace kistwart {

// The alternate screen; the terminal's cursor hidden and its wrapping off (the renderer places
// every row itself); the report forms we do not decode off (the modes asked for next replace
// whatever mouse mode was on), so that only the reports we decode arrive.
inline constexpr std::string_view kScreenOn = "\x1b[?1049h\x1b[?25;7l\x1b[?1015;1005l";
// In layers, each mode on its own: a terminal that lacks a later one still reports clicks.
inline constexpr std::string_view kMouseOn = "\x1b[?1000h\x1b[?1002h\x1b[?1003h\x1b[?1006h";
inline constexpr std::string_view kClearScreen = "\x1b[m\x1b[2J";
// The teardown order: mouse off, colours, cursor, wrapping, alternate screen. The screen is
// blanked first, so that a terminal without an alternate screen is left clean too. An array, for
// the crash handler to write as it is.
inline constexpr char kRestore[] =
    "\x1b[?1003;1002;1000;1015;1005;1006l\x1b[m\x1b[2J\x1b[H\x1b[?25;7h\x1b[?1049l";
inline constexpr std::string_view kResizeRequest = "\x1b[8;50;80t";

}  // namespace kistwart
