#include "screen/stores_header.h"

#include <string>
#include <string_view>

#include "savegame/stores_space.h"
#include "screen/colours.h"
#include "screen/stores_layout.h"

namespace kistwart {
namespace {

using namespace layout;

// The columns from kStoresSpaceColumn to the row's end: blanks, then the figure against the end.
void draw_stores_space(TextConsole& console, StoresSpace space) {
  const std::string figure = "Stores " + space_text(space);
  const auto width = static_cast<std::size_t>(TextConsole::kColumns + 1 - kStoresSpaceColumn);
  console.locate(kHeaderRow, kStoresSpaceColumn);
  colours::use(console, colours::kList);
  if (figure.size() < width) console.print(std::string(width - figure.size(), ' '));
  colours::use(console, space.over() ? colours::kWarning : colours::kList);
  console.print(std::string_view(figure).substr(0, width));
}

}  // namespace

void draw_header(TextConsole& console, const BaseRecord& base, int base_number) {
  colours::use(console, colours::kList);
  console.locate(kHeaderRow, kHeaderColumn);
  console.print("Base Name:");
  console.print(std::string_view(reinterpret_cast<const char*>(base.name.data()), base.name.size()),
                Ending::kZone);
  console.print_number(static_cast<std::int16_t>(base_number), Ending::kLine);
  // Drawn after the name, whose bytes may be control codes that clear or move: the figure stays,
  // and the cursor goes back to where the number's line end left it.
  const int row = console.row();
  const int column = console.column();
  draw_stores_space(console, stores_space(base));
  colours::use(console, colours::kList);
  if (column <= TextConsole::kColumns) console.locate(row, column);
}

}  // namespace kistwart
