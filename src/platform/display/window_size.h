#pragma once
// The terminal window against the 80x50 screen: whether it shows all of it, the failure's words
// when it cannot, and the notice a window too small carries while the screen is up.

#include <string>
#include <string_view>

#include "platform/display/text_console.h"

namespace kistwart {

// Whether a window of `rows` x `columns` shows the whole screen.
bool window_fits(int rows, int columns);

// A window's size as its user reads it, columns first: "80x24".
std::string window_size_text(int rows, int columns);

// The plain line's detail when the screen cannot be had there:
// "needs a terminal of at least 80x50; this one is 80x24"; a size of 0 is one not known.
std::string too_small_detail(int rows, int columns);

// On a window too small, the last row it shows of `frame` carries `notice`, cut to its width, in
// colours of its own (a notice of several lines, split at '\n', the rows above it too); on one
// large enough the frame stays as it is.
void overlay_window_notice(TextConsole::Cells& frame, int rows, int columns, std::string_view notice);

}  // namespace kistwart
