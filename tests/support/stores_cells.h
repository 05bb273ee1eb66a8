#pragma once
// Cells of the stores screen for tests, all taken from the layout header.

#include "screen/stores_layout.h"

namespace kistwart::testing {

using layout::Cell;

// The first cell of an item's line; the item must be shown from `start`.
inline Cell line_cell(int item, int start = layout::kPageUpStart) { return layout::item_cell(item, start).value(); }

// The cell `offset` columns into an item's line.
inline Cell line_cell(int item, int start, int offset) {
  Cell cell = line_cell(item, start);
  cell.column += offset;
  return cell;
}

inline Cell lower_arrow(int item, int start = layout::kPageUpStart) {
  return line_cell(item, start, layout::kLowerArrowOffset);
}
inline Cell raise_arrow(int item, int start = layout::kPageUpStart) {
  return line_cell(item, start, layout::kRaiseArrowOffset);
}
inline Cell count_cell(int item, int start = layout::kPageUpStart) {
  return line_cell(item, start, layout::kCountOffset);
}
// Where a click carries out the button: a column of its label inside its hit range.
inline Cell button_cell(layout::ButtonAction action) {
  const layout::Button& b = layout::button(action);
  return {layout::kButtonRow, std::max(b.label_column, b.hit_first) + 1};
}

}  // namespace kistwart::testing
