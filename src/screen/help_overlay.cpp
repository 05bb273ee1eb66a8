/*
 * Puts the help's own title and footer around the caller's lines in the shared overlay box.
 */
#include "screen/help_overlay.h"

#include "screen/overlay_box.h"

namespace kistwart {

void draw_help_overlay(TextConsole& console, std::span<const std::string> lines) {
  draw_overlay_box(console, "Keys and clicks", lines, "Any key or click closes this help.");
}

}  // namespace kistwart
