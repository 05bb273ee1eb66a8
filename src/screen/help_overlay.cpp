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

}  // namespace

void draw_help_overlay(TextConsole& console, std::span<const std::string> lines) {
  std::vector<std::string> told(lines.begin(), lines.end());
  told.emplace_back();
  told.insert(told.end(), kStoresSpaceHelp.begin(), kStoresSpaceHelp.end());
  draw_overlay_box(console, "Keys and clicks", told, "Any key or click closes this help.");
}

}  // namespace kistwart
