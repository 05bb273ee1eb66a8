#include "screen/help_overlay.h"

#include "screen/overlay_box.h"

namespace kistwart {

void draw_help_overlay(TextConsole& c, std::span<const std::string> lines) {
  draw_overlay_box(c, "Keys and clicks", lines, "Any key or click closes this help.");
}

}  // namespace kistwart
