#pragma once
// The item catalogues a run can show: the German one of the embedded data stream, the built-in
// English one, and one read from a names file, all in the same 96 slots and 27-character form.

#include <optional>
#include <string>
#include <string_view>

#include "savegame/item_catalogue.h"

namespace kistwart {

inline constexpr std::size_t kNameWidth = 27;

enum class Catalogue { kGerman, kEnglish, kNamesFile };

struct Catalogues {
  ItemNames german;                     // read from the embedded data stream
  ItemNames english = english_item_names();
  std::optional<ItemNames> names_file;  // another edition's names, where a file gave them

  // The names file where it is asked for and was given, else the German or English catalogue.
  const ItemNames& operator[](Catalogue catalogue) const;

  static ItemNames english_item_names();
};

// A CP437 name as the stores list shows it: cut to 27 characters, filled up with '_'.
std::string display_name(std::string_view name);

// A display name without the '_' that filled it up: what a person reads and types.
std::string_view without_padding(std::string_view display_name);

// The item as a message or a list names it: its name without padding or trailing blanks, and
// "UNKNOWN (item 44)" for the slots that the game leaves unnamed, so that a reader tells them apart.
std::string item_label(std::string_view display_name, int item);

}  // namespace kistwart
