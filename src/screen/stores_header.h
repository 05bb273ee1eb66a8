#pragma once
// The stores screen's header row: "Base Name:", the base's name and number from the left, and
// right-aligned to the row's end the stores space the base holds against its room.

#include "platform/display/text_console.h"
#include "savegame/base_record.h"

namespace kistwart {

// "Base Name:", the name and the number, and "Stores 37.4/100" in the list's colours, or in the
// warning colours where the base holds more than its room. The cursor and the colours are left
// as the name and the number leave them.
void draw_header(TextConsole& console, const BaseRecord& base, int base_number);

}  // namespace kistwart
