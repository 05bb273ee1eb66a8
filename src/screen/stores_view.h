#pragma once
// The stores screen: the two-column list of item names and counts with their "<<" and ">>", and
// the button bar.

#include <optional>
#include <string>
#include <string_view>

#include "platform/input/mouse_services.h"
#include "platform/display/text_console.h"
#include "savegame/base_file.h"
#include "savegame/item_catalogue.h"

namespace kistwart {

// What the stores screen draws on and from.
struct StoresScreen {
  TextConsole& console;
  Mouse& mouse;  // shown once the list is drawn
  const BaseRecord& base;
  const ItemNames& item_names;
};

// Draws the list from item `first_shown`, marking `marked_item`, each count as it is (a count
// outside 0-255 widens its line); ends with the button bar and the pointer shown.
void draw_stores_list(const StoresScreen& screen, int marked_item, int first_shown);

// An item's name as a message tells it: without the underscores that fill it to its width, and
// "UNKNOWN (item 44)" for a slot the names leave unnamed.
std::string plain_item_name(const ItemNames& names, int item);

// Digits typed for an item's count, drawn in its count field until they are set or dropped.
void show_typed(TextConsole& console, int item, int start, std::string_view digits);

}  // namespace kistwart
