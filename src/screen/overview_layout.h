#pragma once
// The overview's geometry, in one place: every base at a glance, a row for each item and a column
// for each base, then the total. Drawing, its keys and clicks, the tests and the end-to-end
// harness take their numbers from here.

#include <algorithm>
#include <array>
#include <optional>

#include "platform/display/text_console.h"
#include "screen/stores_layout.h"

namespace kistwart::overview_layout {

inline constexpr int kTitleRow = 1;
inline constexpr int kHeaderRow = 2;                     // the bases' names over their columns
inline constexpr int kFirstRow = layout::kFirstListRow;  // an item a row, on the stores list's rows
inline constexpr int kLastRow = layout::kLastListRow;
inline constexpr int kRows = kLastRow - kFirstRow + 1;   // 44
inline constexpr int kStoresRow = kLastRow + 1;          // each base's stores space, under the table
inline constexpr int kKeysRow = layout::kButtonRow;      // what the keys do, where the buttons were

// Where a page starts. 96 items take three pages of 44; the last ends with the last item, as the
// stores list's Page Down shows the last items, so that no page is mostly empty.
inline constexpr std::array<int, 3> kPageStarts = {0, kRows, kItemCount - kRows};

// A row: a blank, the item's name (longer ones cut), the bases' counts, the total.
inline constexpr int kNameColumn = 2;
inline constexpr int kNameWidth = 24;
inline constexpr int kFirstBaseColumn = kNameColumn + kNameWidth;
inline constexpr int kTotalWidth = 7;  // up to 8 x 255, right-aligned, and a blank
inline constexpr int kBasesWidth = TextConsole::kColumns + 1 - kFirstBaseColumn - kTotalWidth;  // 48
// A base's column: its count right-aligned, then a blank or the mark of an unsaved change. Eight
// bases get 6 columns each; fewer get more, up to a whole name of 16 characters and a blank.
inline constexpr int kWidestBase = 17;

constexpr int base_width(int bases) { return std::min(kWidestBase, kBasesWidth / std::max(bases, 1)); }
constexpr int base_column(int place, int bases) { return kFirstBaseColumn + place * base_width(bases); }
constexpr int total_column(int bases) { return base_column(bases, bases); }

// A cell of the table: an item and the place of a base's column (0 for the leftmost).
struct Place {
  int item;
  int base;
  friend constexpr bool operator==(const Place&, const Place&) = default;
};

// Whether the page from `first_item` shows the item.
constexpr bool shows(int first_item, int item) { return item >= first_item && item < first_item + kRows; }

// The first page that shows the item.
constexpr int page_showing(int item) {
  for (int start : kPageStarts) {
    if (shows(start, item)) return start;
  }
  return kPageStarts.back();
}

// The count under a cell, if a base's count is there.
constexpr std::optional<Place> count_at(int row, int column, int first_item, int bases) {
  if (row < kFirstRow || row > kLastRow || column < kFirstBaseColumn || column >= total_column(bases)) {
    return std::nullopt;
  }
  return Place{first_item + row - kFirstRow, (column - kFirstBaseColumn) / base_width(bases)};
}

// Where a count's cell starts, if its item is on the page.
constexpr std::optional<layout::Cell> count_cell(Place place, int first_item, int bases) {
  if (!shows(first_item, place.item) || place.base < 0 || place.base >= bases) return std::nullopt;
  return layout::Cell{kFirstRow + place.item - first_item, base_column(place.base, bases)};
}

}  // namespace kistwart::overview_layout
