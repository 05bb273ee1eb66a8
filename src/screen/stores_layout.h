#pragma once
// The stores screen's geometry, in one place: where the list, its arrows and the buttons stand,
// which item is under a cell, and what each button does. Drawing, the editing loop, the keys,
// the tests, the benchmarks and the end-to-end harness all take their numbers from here.

#include <algorithm>
#include <array>
#include <optional>
#include <string_view>

#include "platform/display/text_console.h"
#include "platform/input/mouse_services.h"
#include "savegame/item_catalogue.h"  // kItemCount

namespace kistwart::layout {

// The header, "Base Name:" with the base's name and number, starts here.
inline constexpr int kHeaderRow = 1;
inline constexpr int kHeaderColumn = 3;
// The stores space, "Stores 37.4/100", right-aligned in the header's columns from here to the
// row's end: the name and number end at column 45.
inline constexpr int kStoresSpaceColumn = 50;
inline constexpr int kFirstListRow = 3;
inline constexpr int kLastListRow = 46;
inline constexpr int kListRows = kLastListRow - kFirstListRow + 1;  // 44 in each list column
inline constexpr int kButtonRow = 48;
inline constexpr int kStatusRow = 50;  // free on the stores screen
// The closing text goes over the stores screen: its first line on this row, every line from this
// column.
inline constexpr int kClosingTextRow = 15;
inline constexpr int kClosingTextColumn = 3;

// List columns start at screen column 1 and 41; a third would start past the screen.
inline constexpr int kListColumnStep = 40;
inline constexpr std::array<int, 2> kListColumns = {1, 1 + kListColumnStep};
inline constexpr int kItemsShown = kListRows * static_cast<int>(kListColumns.size());  // 88
// first_shown is 0 (Page Up) or 8 (Page Down).
inline constexpr int kPageUpStart = 0;
inline constexpr int kPageDownStart = kItemCount - kItemsShown;

// An item line, from its list column's first screen column c.
inline constexpr int kNameOffset = 0;         // 27 characters at c..c+26
inline constexpr int kNameWidth = 27;
inline constexpr int kCountOffset = 30;       // the count field, c+30..c+34
inline constexpr int kCountWidth = 5;
inline constexpr int kLowerArrowOffset = 35;  // "<<" at c+35, c+36
inline constexpr int kRaiseArrowOffset = 37;  // ">>" at c+37, c+38
inline constexpr int kLineWidth = kRaiseArrowOffset + 2;  // 39: a line leaves column c+39 alone

// The arrow tests look only at the pointer's column, never at which list column it is in.
constexpr bool on_lower_arrow(int column) {
  return std::any_of(kListColumns.begin(), kListColumns.end(), [column](int c) {
    return column == c + kLowerArrowOffset || column == c + kLowerArrowOffset + 1;
  });
}
constexpr bool on_raise_arrow(int column) {
  return std::any_of(kListColumns.begin(), kListColumns.end(), [column](int c) {
    return column == c + kRaiseArrowOffset || column == c + kRaiseArrowOffset + 1;
  });
}

// The item under a cell as the editing loop works it out: it may exceed 95 and it is never below
// 0, also off the list.
constexpr int item_under(int row, int column, int start) {
  int item = row - kFirstListRow + start;
  if (column > kListColumns[1] - 1) item += kListRows;
  return std::max(item, 0);
}

struct Cell {
  int row;
  int column;
  friend constexpr bool operator==(const Cell&, const Cell&) = default;
};

// Rows where the pointer is on the list, and the mark follows it.
constexpr bool on_list(int row) { return row >= kFirstListRow && row <= kLastListRow; }

// The pointer is kept below the header: on the list, the buttons and the status line.
inline constexpr CellRange kPointerRange{kFirstListRow, 1, TextConsole::kRows, TextConsole::kColumns};

// Where the pointer stands when the stores screen starts: on the mark, item 0's first cell.
inline constexpr Cell kPointerStart{kFirstListRow, kListColumns[0] + kNameOffset};

// Where item `item`'s line starts for a given first_shown, if it is shown.
constexpr std::optional<Cell> item_cell(int item, int start) {
  const int place = item - start;
  if (item >= kItemCount || place < 0 || place >= kItemsShown) return std::nullopt;
  return Cell{kFirstListRow + place % kListRows, kListColumns[static_cast<std::size_t>(place / kListRows)]};
}

enum class ButtonAction { kPageUp, kPageDown, kSave, kQuit, kPrevBase, kNextBase };

struct Button {
  std::string_view label;  // 11 characters, drawn from label_column
  int label_column;
  int hit_first;           // where a click on row 48 acts: a little off the label for some
  int hit_last;
  ButtonAction action;
  constexpr bool hit(int column) const { return column >= hit_first && column <= hit_last; }
};

// In the order the editing loop tests them; the hit ranges do not overlap.
inline constexpr std::array<Button, 6> kButtons = {{
    {"  Page Up  ", 5, 5, 15, ButtonAction::kPageUp},
    {" Page Down ", 17, 17, 25, ButtonAction::kPageDown},
    {" SAVE Base ", 53, 53, 63, ButtonAction::kSave},
    {" QUIT/EXIT ", 65, 65, 79, ButtonAction::kQuit},
    {" Prev Base ", 29, 28, 39, ButtonAction::kPrevBase},
    {" Next Base ", 41, 41, 47, ButtonAction::kNextBase},
}};

// The bar is drawn left to right.
inline constexpr std::array<Button, 6> kButtonsLeftToRight = [] {
  auto buttons = kButtons;
  std::sort(buttons.begin(), buttons.end(),
            [](const Button& a, const Button& b) { return a.label_column < b.label_column; });
  return buttons;
}();

constexpr const Button& button(ButtonAction action) {
  return *std::find_if(kButtons.begin(), kButtons.end(), [action](const Button& b) { return b.action == action; });
}

// The button a click at (row, column) carries out, if any.
constexpr std::optional<ButtonAction> button_at(int row, int column) {
  if (row != kButtonRow) return std::nullopt;
  for (const Button& b : kButtons) {
    if (b.hit(column)) return b.action;
  }
  return std::nullopt;
}

}  // namespace kistwart::layout
