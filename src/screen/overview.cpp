#include "screen/overview.h"

#include <algorithm>

#include "savegame/stores_space.h"
#include "screen/colours.h"
#include "screen/stores_view.h"

namespace kistwart {
namespace {

using namespace overview_layout;
using colours::Colours;

constexpr int kPages = static_cast<int>(kPageStarts.size());

// Text at a cell in these colours; nothing past the row's end, so that no row scrolls.
void put(TextConsole& console, int row, int column, std::string text, Colours colours) {
  // At column 1 there is room for 80 characters, at column 80 for one. The column may not exceed
  // 81, or the unsigned cast turns a negative room into a huge one.
  text.resize(std::min(text.size(), static_cast<std::size_t>(TextConsole::kColumns + 1 - column)));
  colours::use(console, colours);
  console.locate(row, column);
  console.print(text);
}

// Right-aligned in `width` columns.
std::string right(std::string_view text, int width) {
  const auto wanted = static_cast<std::size_t>(width);
  // Too long a text keeps its left end.
  if (text.size() >= wanted) return std::string(text.substr(0, wanted));
  return std::string(wanted - text.size(), ' ') + std::string(text);
}

// A base's name as its header shows it: cut to the column, and no control code of the file's
// bytes reaches the print rules.
std::string header_name(std::string name, int width) {
  for (char& ch : name) {
    // The cast matters where char is signed: CP437 bytes from 0x80 up would otherwise be negative
    // and turn into '?'.
    if (static_cast<unsigned char>(ch) < ' ') ch = '?';
  }
  name.resize(std::min(name.size(), static_cast<std::size_t>(width)));
  return name;
}

// Counts from 1: the starts 0, 44 and 52 give 1, 2 and 3. A value that is no page start would give
// 4.
int page_number(int first_item) {
  const auto at = std::find(kPageStarts.begin(), kPageStarts.end(), first_item);
  return static_cast<int>(at - kPageStarts.begin()) + 1;
}

void draw_title_and_header(TextConsole& console, const OverviewView& view) {
  const int bases = static_cast<int>(view.columns.size());
  const int width = base_width(bases);
  // The marked column's base whole, where its header has to cut the name.
  const OverviewColumn& marked = view.columns[static_cast<std::size_t>(view.mark.base)];
  // A changed count's file count beside it, where the cell has no room for both.
  const auto item = static_cast<std::size_t>(view.mark.item);
  const std::string in_file =
      marked.changed[item] ? ", in the file " + std::to_string(clamped_count(marked.in_file[item])) : "";
  const std::string about = "base " + std::to_string(marked.base_number) + " " + header_name(marked.name, 16) +
                            in_file + "   page " + std::to_string(page_number(view.first_item)) + " of " +
                            std::to_string(kPages);
  std::string title = " Every base at a glance";
  title.resize(static_cast<std::size_t>(TextConsole::kColumns) - about.size() - 1, ' ');
  put(console, kTitleRow, 1, title + about + " ", colours::kList);

  std::string header(static_cast<std::size_t>(kNameColumn - 1), ' ');
  header += "Item";
  header.resize(static_cast<std::size_t>(kFirstBaseColumn - 1), ' ');
  for (const OverviewColumn& column : view.columns)
    header += right(header_name(column.name, width - 1), width - 1) + " ";
  header += right("Total", kTotalWidth - 1) + " ";
  header.resize(TextConsole::kColumns, ' ');
  put(console, kHeaderRow, 1, header, colours::kList);
}

void draw_item_row(TextConsole& console, const OverviewView& view, int item, int row) {
  const int bases = static_cast<int>(view.columns.size());
  const int width = base_width(bases);
  const auto i = static_cast<std::size_t>(item);
  int total = 0;
  for (const OverviewColumn& column : view.columns) total += overview_count(column, item);
  const Colours row_colours = total == 0 ? colours::kDim : colours::kList;

  std::string name = " " + plain_item_name(view.names, item);
  name.resize(static_cast<std::size_t>(kFirstBaseColumn - 1), ' ');
  put(console, row, 1, name, row_colours);
  for (int place = 0; place < bases; ++place) {
    const OverviewColumn& column = view.columns[static_cast<std::size_t>(place)];
    const bool changed = column.changed[i];
    std::string cell = right(std::to_string(overview_count(column, item)), width - 1) + (changed ? "*" : " ");
    const bool typing = view.mark == Place{item, place} && !view.typed.empty();
    if (typing) {
      // The digits typed, the last ones where more are typed than fit, and where the next goes.
      std::string digits = std::string(view.typed) + "_";
      if (static_cast<int>(digits.size()) > width) digits.erase(0, digits.size() - static_cast<std::size_t>(width));
      cell = right(digits, width);
    }
    // The mark shows where Enter goes, also over a change: the '*' still tells the change.
    const Colours cell_colours = typing                          ? colours::kEdit
                                 : view.mark == Place{item, place} ? colours::kMark
                                 : changed                       ? colours::kEdit
                                                                 : row_colours;
    put(console, row, base_column(place, bases), cell, cell_colours);
  }
  put(console, row, total_column(bases), right(std::to_string(total), kTotalWidth - 1) + " ", row_colours);
  const int after = total_column(bases) + kTotalWidth;
  if (after <= TextConsole::kColumns) {
    put(console, row, after, std::string(static_cast<std::size_t>(TextConsole::kColumns + 1 - after), ' '),
        colours::kList);
  }
}

// A base's stores space in a cell of `width` columns and its blank: "82.2/100" where it fits, else
// in whole units, else the space used alone (the colours still tell a base over capacity). Whole
// units are rounded up, so that a base over capacity never reads as at it.
std::string space_cell(StoresSpace space, int width) {
  const auto fits = [width](const std::string& text) { return static_cast<int>(text.size()) < width; };
  std::string text = space_text(space);
  const std::string used = std::to_string((space.used + 9) / 10);
  if (!fits(text)) text = used + "/" + std::to_string(space.capacity / 10);
  if (!fits(text)) text = used;
  return right(text, width - 1) + " ";
}

void draw_stores_row(TextConsole& console, const OverviewView& view) {
  const int bases = static_cast<int>(view.columns.size());
  std::string label = " Stores used/capacity";
  label.resize(static_cast<std::size_t>(kFirstBaseColumn - 1), ' ');
  put(console, kStoresRow, 1, label, colours::kList);
  for (int place = 0; place < bases; ++place) {
    const OverviewColumn& column = view.columns[static_cast<std::size_t>(place)];
    const StoresSpace space{used_space(column.counts), column.capacity};
    put(console, kStoresRow, base_column(place, bases), space_cell(space, base_width(bases)),
        space.over() ? colours::kWarning : colours::kList);
  }
  const int after = total_column(bases);
  put(console, kStoresRow, after, std::string(static_cast<std::size_t>(TextConsole::kColumns + 1 - after), ' '),
      colours::kList);
}

}  // namespace

int overview_count(const OverviewColumn& column, int item) {
  return clamped_count(column.counts[static_cast<std::size_t>(item)]);
}

void draw_overview(TextConsole& console, const OverviewView& view) {
  const std::string blank(TextConsole::kColumns, ' ');
  draw_title_and_header(console, view);
  for (int row = kFirstRow; row <= kLastRow; ++row) {
    const int item = view.first_item + row - kFirstRow;
    if (item < kItemCount) {
      draw_item_row(console, view, item, row);
    } else {
      put(console, row, 1, blank, colours::kList);
    }
  }
  for (int row = kStoresRow + 1; row < layout::kStatusRow; ++row) put(console, row, 1, blank, colours::kList);
  draw_stores_row(console, view);
  put(console, kKeysRow, 1, std::string(view.keys), colours::kList);
}

}  // namespace kistwart
