#pragma once
// The stores screen: the two-column list of item names and counts, count editing with
// "<<" and ">>", and the button bar.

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
  MouseServices& mouse;
  const PointerState& pointer;  // as the last poll left it; the list never polls itself
  BaseRecord& base;
  const ItemNames& item_names;
};

// Draws the list from item `first_shown`, marking `marked_item`; a left button held on an arrow
// of that item, under the pointer, changes its count by one and the list is drawn again. Ends
// with the button bar and the pointer. Returns the item an arrow changed, if one did.
std::optional<int> draw_stores_list(StoresScreen& screen, int marked_item, int first_shown);

// An item's name as a message tells it: without the underscores that fill it to its width.
std::string plain_item_name(const ItemNames& names, int item);

// Digits typed for an item's count, drawn in its count field until they are set or dropped.
void show_typed(TextConsole& console, int item, int start, std::string_view digits);

}  // namespace kistwart
