#pragma once
// The overview: every base of the savegame at a glance, an item a row, a base a column, and the
// total; under them each base's stores space; the marked cell where Enter shows that base, the
// shown base's unsaved changes marked.

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "platform/display/text_console.h"
#include "savegame/item_catalogue.h"
#include "screen/overview_layout.h"

namespace kistwart {

// A base's column.
struct OverviewColumn {
  int base_number = 0;
  std::string name;  // CP437, up to the record's first zero
  std::array<std::int16_t, kItemCount> counts{};
  std::array<bool, kItemCount> changed{};  // counts held that differ from the file
  std::array<std::int16_t, kItemCount> in_file{};  // the file's counts, as read or last saved
  int capacity = 0;                        // of its finished General Stores, in tenths
};

// What the overview draws.
struct OverviewView {
  std::span<const OverviewColumn> columns;  // at least one: the shown base's is always there
  const ItemNames& names;
  int first_item;                // of the page shown: one of kPageStarts
  overview_layout::Place mark;   // on the page, of one of the columns
  std::string_view keys;         // the line of what the keys do
  std::string_view typed = {};   // digits typed for the marked count, not set yet
};

// The whole screen but the status line.
void draw_overview(TextConsole& console, const OverviewView& view);

// A count as the overview shows and adds it: within 0-255, as the stores list would draw it.
int overview_count(const OverviewColumn& column, int item);

}  // namespace kistwart
