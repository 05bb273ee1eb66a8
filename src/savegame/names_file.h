#pragma once
// A names file: the item names of another edition of the game, one UTF-8 line for each of the 96
// slots, in the order of the built-in catalogues.

#include <string>
#include <string_view>

#include "platform/error.h"
#include "savegame/item_catalogue.h"

namespace kistwart {


// The display names of a names file's content: UTF-8 with or without a byte-order mark, LF or
// CRLF line ends, every name at most 27 characters of code page 437. Blank lines after the last
// name are let be; anything else that is wrong throws LineError.
ItemNames read_names_file(std::string_view content);

}  // namespace kistwart
