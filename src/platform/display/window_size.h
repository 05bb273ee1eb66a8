#pragma once
// The terminal window against the 80x50 screen: what to say when it is too small.

#include <string>

#include "platform/display/text_console.h"

namespace kistwart {

// Whether a window of `rows` x `columns` shows the whole screen.
bool window_fits(int rows, int columns);

// The plain line's detail when the screen cannot be had there:
// "needs a terminal of at least 80x50; this one is 80x24"; a size of 0 is one not known.
std::string too_small_detail(int rows, int columns);

// The line a window too small shows while the screen is up:
// "window 70x40: make it at least 80x50 (Escape leaves)".
std::string small_window_line(int rows, int columns);

// On a window too small, the last row it shows of `frame` carries small_window_line, cut to
// its width; on one large enough the frame stays as it is.
void overlay_small_window(TextConsole::Cells& frame, int rows, int columns);

}  // namespace kistwart
