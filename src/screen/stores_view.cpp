#include "screen/stores_view.h"

#include <algorithm>

#include "savegame/catalogues.h"
#include "screen/colours.h"
#include "screen/stores_layout.h"

namespace kistwart {
namespace {

using namespace layout;

constexpr int kRowAfterList = kLastListRow + 1;         // rows from here are not the list
constexpr int kLastListStart = kListColumns.back();  // a list column starting further right is cut off

}  // namespace

void draw_stores_list(const StoresScreen& screen, int marked_item, int first_shown) {
  TextConsole& console = screen.console;
  int row = kFirstListRow - 1;
  int column = 1;
  for (int item = first_shown; item <= kItemCount - 1; ++item) {
    const auto i = static_cast<std::size_t>(item);
    if (item == marked_item) colours::use(console, colours::kMark);
    row += 1;
    if (row == kRowAfterList) {
      row = kFirstListRow;
      column += kListColumnStep;
    }
    if (column > kLastListStart) break;

    const int count = screen.base.counts[i];
    const char* filler = count < 10 ? "  " : count < 100 ? " " : "";
    console.locate(row, column);
    console.print(screen.item_names[i]);
    colours::use(console, colours::kList);
    console.print(" : ");
    console.print_number(screen.base.counts[i]);
    console.print(filler);
    console.print("<");
    console.print("<");
    console.print(">");
    console.print(">", Ending::kLine);
  }

  for (const Button& button : kButtonsLeftToRight) {
    colours::use(console, colours::kButtons);
    console.locate(kButtonRow, button.label_column);
    console.print(button.label, Ending::kLine);
  }
  screen.mouse.show();
}

std::string plain_item_name(const ItemNames& names, int item) {
  return item_label(names[static_cast<std::size_t>(item)], item);
}

void show_typed(TextConsole& console, int item, int start, std::string_view digits) {
  const auto line = item_cell(item, start);
  if (!line) return;
  // A blank, the digits and a mark where the next one goes, in the field's five columns; of more
  // digits than fit, the last ones typed.
  std::string field = " " + std::string(digits) + "_";
  if (field.size() > kCountWidth) field.erase(0, field.size() - kCountWidth);
  field.resize(kCountWidth, ' ');
  colours::use(console, colours::kEdit);
  console.locate(line->row, line->column + kCountOffset);
  console.print(field);
}

}  // namespace kistwart
