#pragma once
// The help overlay: a framed box over the stores screen that tells every key and click, and what
// the header's stores space means.

#include <span>
#include <string>

#include "platform/display/text_console.h"

namespace kistwart {

// Draws the box with these lines, then the stores space's, in the middle of the list; the caller
// keeps what lay under it.
void draw_help_overlay(TextConsole& console, std::span<const std::string> lines);

}  // namespace kistwart
