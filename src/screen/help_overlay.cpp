#include "screen/help_overlay.h"

#include <array>
#include <string_view>
#include <vector>

#include "screen/overlay_box.h"

namespace kistwart {
namespace {

// What the header's figure means: told with the keys, as nothing on the screen explains it.
constexpr std::array<std::string_view, 2> kStoresSpaceHelp = {
    "Stores 37.4/100 (row 1): the space the items take, against 50 for each",
    "finished General Stores; in red over it: no purchases or transfers in.",
};

// The overview's keys, which its own key line tells only in brief.
constexpr std::array<std::string_view, 3> kOverviewHelp = {
    "In the overview (F4, o) + - 0-9 change the marked count of any base,",
    "< > move units of it to the base beside (20> moves 20), F2 saves every",
    "changed base in one write, u and Ctrl+R undo and redo, Enter shows one.",
};

}  // namespace

void draw_help_overlay(TextConsole& console, std::span<const std::string> lines) {
  std::vector<std::string> told(lines.begin(), lines.end());
  told.emplace_back();
  told.insert(told.end(), kStoresSpaceHelp.begin(), kStoresSpaceHelp.end());
  told.emplace_back();
  told.insert(told.end(), kOverviewHelp.begin(), kOverviewHelp.end());
  draw_overlay_box(console, "Keys and clicks", told, "Any key or click closes this help.");
}

}  // namespace kistwart
