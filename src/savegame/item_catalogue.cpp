#include "savegame/item_catalogue.h"

namespace kistwart {
namespace {

constexpr std::size_t kEntryWidth = 30;
constexpr std::size_t kPrefixWidth = 3;  // the index, never read: a slot is given by the place

}  // namespace

void load_item_catalogue(DataStream& stream, ItemNames& item_names) {
  for (std::size_t index = 0;; ++index) {
    std::string_view entry = stream.read();
    if (entry == "XXX") return;
    if (entry.size() <= kPrefixWidth) continue;
    std::string name(entry.substr(0, kEntryWidth));
    name.resize(kEntryWidth, '_');
    // The table ends at slot 100; a longer stream would have nowhere to go.
    if (index < item_names.size()) item_names[index] = name.substr(kPrefixWidth);
  }
}

}  // namespace kistwart
