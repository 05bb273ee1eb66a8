#include "screen/stores_view.h"

#include <algorithm>

#include "screen/colours.h"
#include "screen/stores_layout.h"

namespace kistwart {
namespace {

using namespace layout;

constexpr int kRowAfterList = kLastListRow + 1;         // rows from here are not the list
constexpr int kLastListStart = kListColumns.back();  // a list column starting further right is cut off

}  // namespace

std::optional<int> draw_stores_list(StoresScreen& screen, int marked_item, int first_shown) {
  TextConsole& console = screen.console;
  const PointerState& pointer = screen.pointer;
  // A click on an arrow changes one count once; the list is then drawn a second time to show it.
  enum class Pass { kFirst, kChanged, kSecond };
  Pass pass = Pass::kFirst;
  std::optional<int> changed;

  for (;;) {
    int row = kFirstListRow - 1;
    int column = 1;
    for (int item = first_shown; item <= kItemCount - 1; ++item) {
      const auto i = static_cast<std::size_t>(item);
      const bool marked = item == marked_item;
      // The arrows act only for the item under the pointer, which the mark is while on the list.
      const bool under_pointer = marked && pointer.row < kRowAfterList &&
                                 item_under(pointer.row, pointer.column, first_shown) == item;
      if (marked) colours::use(console, colours::kMark);
      row += 1;
      if (row == kRowAfterList) {
        row = kFirstListRow;
        column += kListColumnStep;
      }
      if (column > kLastListStart) break;

      int count = screen.base.counts[i];
      const char* filler = count < 10 ? "  " : count < 100 ? " " : "";
      console.locate(row, column);
      console.print(screen.item_names[i]);
      colours::use(console, colours::kList);
      console.print(" : ");
      console.print_number(screen.base.counts[i]);
      console.print(filler);
      colours::use(console, colours::kList);

      auto editing = [&] { return under_pointer && pointer.left == -1 && pass == Pass::kFirst; };
      if (editing() && on_lower_arrow(pointer.column)) {
        colours::use(console, colours::kMark);
        --count;
        pass = Pass::kChanged;
        changed = item;
      }
      console.print("<");
      console.print("<");
      colours::use(console, colours::kList);
      if (editing() && on_raise_arrow(pointer.column)) {
        colours::use(console, colours::kMark);
        ++count;
        pass = Pass::kChanged;
        changed = item;
      }
      // Every drawn count is kept within 0-255, also one that came so from the file.
      screen.base.counts[i] = static_cast<std::int16_t>(std::clamp(count, 0, 255));
      console.print(">");
      console.print(">", Ending::kLine);
      colours::use(console, colours::kList);
    }
    if (pass != Pass::kChanged) break;
    pass = Pass::kSecond;
  }

  for (const Button& button : kButtonsLeftToRight) {
    colours::use(console, colours::kButtons);
    console.locate(kButtonRow, button.label_column);
    console.print(button.label, Ending::kLine);
  }
  screen.mouse.show();
  return changed;
}

std::string plain_item_name(const ItemNames& names, int item) {
  std::string name = names[static_cast<std::size_t>(item)];
  name.erase(name.find_last_not_of("_ ") + 1);
  return name;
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
