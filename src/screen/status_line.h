#pragma once
// The status line on the stores screen's free last row: the file, the base, whether the base on
// the screen is as the file holds it, and where help is. It shows; it never asks.

#include <string>
#include <string_view>

#include "platform/display/text_console.h"
#include "savegame/base_file.h"
#include "savegame/stored_base.h"

namespace kistwart {

// The state part of the line: "empty slot: Escape leaves", "changed, not saved",
// "saved HH:MM:SS" (local time) or "unchanged".
std::string base_state(const BaseRecord& record, const StoredBase& stored);

// The whole line, 80 columns: " GAME_1/BASE.DAT   base 1 of 8   changed, not saved ...  F1 keys ".
std::string status_text(std::string_view file, int base, const BaseRecord& record, const StoredBase& stored);

// Draws the line on its row in its own colours; the cursor and colours stay as they were.
void draw_status_line(TextConsole& console, std::string_view file, int base, const BaseRecord& record,
                      const StoredBase& stored);

}  // namespace kistwart
