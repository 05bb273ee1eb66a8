#pragma once
// What the terminal can do that saves the renderer bytes: background-colour erase, REP and the
// line-drawing set as the system's terminfo database gives them for TERM, and how its output
// processing takes a line end.

#include "platform/display/renderer.h"

namespace kistwart {

// Looked up once, as the full screen starts. A TERM without an entry (or no database) has
// none of them; nor has GNU screen, which draws for the terminal around it, erases in the
// background only when told to and may garble the line-drawing set.
TerminalCapabilities terminal_capabilities(const char* term, bool in_gnu_screen, int output_fd);

// How a line end reaches the row's start through the output modes of `output_fd`.
LineEnd line_end_of(int output_fd);

}  // namespace kistwart
