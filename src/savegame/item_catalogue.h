#pragma once
// The item catalogue: a 27-character display name for each of the 96 item counts of a base.

#include <array>
#include <string>

#include "savegame/data_stream.h"

namespace kistwart {

inline constexpr int kItemCount = 96;

// 101 slots; after loading, slots 0-95 hold display names and 96-100 stay empty.
using ItemNames = std::array<std::string, 101>;

// Reads the item entries up to and including "XXX", leaving the stream on the entry after it.
void load_item_catalogue(DataStream& stream, ItemNames& item_names);

}  // namespace kistwart
