// Prints the stores screen's geometry and colour roles as JSON, so that the end-to-end harness
// takes its rows, columns, buttons and colours from the same headers as the program instead of
// keeping copies.

#include <cstdio>
#include <string>
#include <vector>

#include "app/editor/key_map.h"
#include "app/invocation/options.h"
#include "platform/display/text_console.h"
#include "platform/input/mouse_driver.h"
#include "savegame/base_file.h"
#include "screen/colours.h"
#include "screen/overview_layout.h"
#include "screen/stores_layout.h"

namespace {

using namespace kistwart;

// A text as a JSON string's contents: its quotes and backslashes escaped.
std::string json_text(const std::string& text) {
  std::string escaped;
  for (char c : text) {
    if (c == '"' || c == '\\') escaped += '\\';
    escaped += c;
  }
  return escaped;
}

// There is no default case, so a compiler can warn when a new action lacks a name here. The names
// go into the JSON, where a reader matches them as text.
const char* action_name(layout::ButtonAction action) {
  switch (action) {
    case layout::ButtonAction::kPageUp: return "page_up";
    case layout::ButtonAction::kPageDown: return "page_down";
    case layout::ButtonAction::kSave: return "save";
    case layout::ButtonAction::kQuit: return "quit";
    case layout::ButtonAction::kPrevBase: return "prev_base";
    case layout::ButtonAction::kNextBase: return "next_base";
  }
  // Reached with a value that is none of the enumerators; without it the function would end with
  // no return value.
  return "";
}

// Where each item's line starts for one first_shown: [row, column], or null when it is not shown.
std::string item_cells(int start) {
  // The position in the array is the item number, which is why an item off the page keeps its
  // place as null.
  std::string cells = "[";
  for (int item = 0; item < kItemCount; ++item) {
    if (item > 0) cells += ", ";
    if (auto cell = layout::item_cell(item, start)) {
      cells += "[" + std::to_string(cell->row) + ", " + std::to_string(cell->column) + "]";
    } else {
      cells += "null";
    }
  }
  return cells + "]";
}

std::string pair(int first, int second) { return "[" + std::to_string(first) + ", " + std::to_string(second) + "]"; }
// Foreground comes first, then background, in the same two-number form as a row and column.
std::string pair(colours::Colours c) { return pair(c.foreground, c.background); }

// The overview's rows, and for each number of bases where each base's column and the total start.
void print_overview() {
  using namespace overview_layout;
  std::printf("  \"overview\": {\"title_row\": %d, \"header_row\": %d, \"first_row\": %d, \"last_row\": %d,\n",
              kTitleRow, kHeaderRow, kFirstRow, kLastRow);
  std::printf("               \"stores_row\": %d, \"keys_row\": %d, \"page_starts\": [", kStoresRow, kKeysRow);
  for (std::size_t i = 0; i < kPageStarts.size(); ++i) std::printf("%s%d", i > 0 ? ", " : "", kPageStarts[i]);
  std::printf("],\n               \"name_column\": %d, \"name_width\": %d, \"total_width\": %d,\n", kNameColumn,
              overview_layout::kNameWidth, kTotalWidth);
  std::printf("               \"columns\": {");
  for (int bases = 1; bases <= kBaseCount; ++bases) {
    std::printf("%s\"%d\": {\"width\": %d, \"total\": %d, \"bases\": [", bases > 1 ? ",\n                           " : "",
                bases, base_width(bases), total_column(bases));
    for (int place = 0; place < bases; ++place) std::printf("%s%d", place > 0 ? ", " : "", base_column(place, bases));
    std::printf("]}");
  }
  std::printf("}},\n");
}

}  // namespace

int main() {
  using namespace layout;
  std::printf("{\n");
  std::printf("  \"screen\": {\"rows\": %d, \"columns\": %d},\n", TextConsole::kRows, TextConsole::kColumns);
  // Where "Base Name:" starts, where the header's stores space may start, and the closing text's
  // first line.
  std::printf("  \"header_cell\": %s, \"stores_space_column\": %d, \"closing_text_cell\": %s,\n",
              pair(kHeaderRow, kHeaderColumn).c_str(), kStoresSpaceColumn,
              pair(kClosingTextRow, kClosingTextColumn).c_str());
  // Where the editor's pointer stands before any mouse report, and where a driver starts it.
  const MouseDriver driver;
  std::printf("  \"pointer_start\": %s, \"driver_start\": %s,\n", pair(kPointerStart.row, kPointerStart.column).c_str(),
              pair(driver.pointer_row(), driver.pointer_column()).c_str());
  std::printf("  \"first_list_row\": %d, \"last_list_row\": %d,\n", kFirstListRow, kLastListRow);
  std::printf("  \"button_row\": %d, \"status_row\": %d,\n", kButtonRow, kStatusRow);
  std::printf("  \"list_columns\": [%d, %d],\n", kListColumns[0], kListColumns[1]);
  std::printf("  \"name_offset\": %d, \"name_width\": %d, \"count_offset\": %d, \"count_width\": %d,\n",
              kNameOffset, layout::kNameWidth, kCountOffset, kCountWidth);
  std::printf("  \"lower_arrow_offset\": %d, \"raise_arrow_offset\": %d, \"line_width\": %d,\n",
              kLowerArrowOffset, kRaiseArrowOffset, kLineWidth);
  std::printf("  \"starts\": {\"page_up\": %d, \"page_down\": %d},\n", kPageUpStart, kPageDownStart);
  std::printf("  \"item_cells\": {\"%d\": %s,\n                 \"%d\": %s},\n", kPageUpStart,
              item_cells(kPageUpStart).c_str(), kPageDownStart, item_cells(kPageDownStart).c_str());
  std::printf("  \"buttons\": [\n");
  for (std::size_t i = 0; i < kButtons.size(); ++i) {
    const Button& b = kButtons[i];
    std::printf("    {\"label\": \"%.*s\", \"label_column\": %d, \"hit\": [%d, %d], \"action\": \"%s\"}%s\n",
                static_cast<int>(b.label.size()), b.label.data(), b.label_column, b.hit_first, b.hit_last,
                action_name(b.action), i + 1 < kButtons.size() ? "," : "");
  }
  std::printf("  ],\n");
  print_overview();
  std::printf("  \"colours\": {\"list\": %s, \"mark\": %s, \"edit\": %s, \"buttons\": %s,\n",
              pair(colours::kList).c_str(), pair(colours::kMark).c_str(), pair(colours::kEdit).c_str(),
              pair(colours::kButtons).c_str());
  std::printf("              \"status\": %s, \"warning\": %s, \"closing\": %s, \"help\": %s,\n",
              pair(colours::kStatus).c_str(), pair(colours::kWarning).c_str(), pair(colours::kClosing).c_str(),
              pair(colours::kHelp).c_str());
  std::printf("              \"dim\": %s},\n", pair(colours::kDim).c_str());
  std::printf("  \"record\": {\"size\": %zu, \"counts_at\": %zu, \"items\": %d},\n", kRecordSize,
              record_layout::kCountsAt, kItemCount);
  // The options' and the keys' lines of the command line's help, as the program prints them.
  std::printf("  \"option_summary\": [");
  for (std::size_t i = 0; i < kOptionSummary.size(); ++i) {
    std::printf("%s\"%s\"", i == 0 ? "" : ", ", json_text(std::string(kOptionSummary[i])).c_str());
  }
  std::printf("],\n  \"key_summary\": [");
  const std::vector<std::string> summary = key_summary_lines();
  for (std::size_t i = 0; i < summary.size(); ++i) {
    std::printf("%s\"%s\"", i == 0 ? "" : ", ", json_text(summary[i]).c_str());
  }
  std::printf("]\n}\n");
  return 0;
}
