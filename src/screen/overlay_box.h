#pragma once
// A framed box over the middle of the stores list, with a title, lines and a footer: what the
// help and the changes overlays are drawn as. The caller keeps what lay under it.

#include <span>
#include <string>
#include <string_view>

#include "platform/display/text_console.h"
#include "screen/stores_layout.h"

namespace kistwart {

// Lines a box holds: it stays within the list's rows with its frame, a blank line and the footer.
inline constexpr int kMostOverlayLines = layout::kListRows - 4;

// At most kMostOverlayLines lines; each, and the title and the footer, at most 76 characters, so
// that the box fits 80 columns.
void draw_overlay_box(TextConsole& console, std::string_view title, std::span<const std::string> lines,
                      std::string_view footer);

}  // namespace kistwart
