#pragma once
// The VT sequences of a console that takes them: its full screen and the way back.

#include <string_view>

namespace kistwart {

inline constexpr std::string_view kScreenOn = "\x1b[?1049h\x1b[?25l\x1b[?7l\x1b[0m\x1b[2J";
inline constexpr std::string_view kClearScreen = "\x1b[0m\x1b[2J";
// The teardown order: colours, a blank screen, cursor, wrapping, alternate screen. An array, for
// a crash to write as it is.
inline constexpr char kRestore[] = "\x1b[0m\x1b[2J\x1b[H\x1b[?25h\x1b[?7h\x1b[?1049l";

}  // namespace kistwart
