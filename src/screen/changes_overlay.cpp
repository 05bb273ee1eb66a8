#include "screen/changes_overlay.h"

#include <algorithm>

#include "screen/overlay_box.h"
#include "screen/stores_view.h"

namespace kistwart {

namespace {

std::string space_line(SpaceDifference space) {
  std::string line = "stores " + space_text(space.in_file);
  if (space.shown != space.in_file) line += " -> " + space_text(space.shown);
  return line;
}

}  // namespace

std::vector<std::string> change_lines(const ItemNames& names, std::span<const CountDifference> differences,
                                      SpaceDifference space) {
  if (differences.empty()) return {"No count differs from the file.", space_line(space)};
  // The stores space takes the box's last line.
  constexpr int kCountLines = kMostOverlayLines - 1;
  const auto told = static_cast<std::size_t>(
      differences.size() > static_cast<std::size_t>(kCountLines) ? kCountLines - 1 : kCountLines);
  const std::span<const CountDifference> shown = differences.first(std::min(told, differences.size()));
  std::size_t widest = 0;
  for (const CountDifference& difference : shown)
    widest = std::max(widest, plain_item_name(names, difference.item).size());
  std::vector<std::string> lines;
  for (const CountDifference& difference : shown) {
    std::string line = plain_item_name(names, difference.item);
    line.resize(widest + 2, ' ');
    std::string in_file = std::to_string(difference.in_file);
    line += std::string(in_file.size() < 3 ? 3 - in_file.size() : 0, ' ') + in_file + " -> " +
            std::to_string(difference.shown);
    lines.push_back(line);
  }
  if (shown.size() < differences.size()) {
    lines.push_back("and " + std::to_string(differences.size() - shown.size()) + " more");
  }
  lines.push_back(space_line(space));
  return lines;
}

void draw_changes_overlay(TextConsole& console, int base_number, std::span<const std::string> lines) {
  draw_changes_overlay(console, "Changes of base " + std::to_string(base_number) + " against the file", lines);
}

void draw_changes_overlay(TextConsole& console, const std::string& title, std::span<const std::string> lines) {
  draw_overlay_box(console, title, lines, "Any key or click closes this list.");
}

}  // namespace kistwart
