#include "app/closing/program_data.h"

#include <algorithm>
#include <array>

#include "savegame/data_stream.h"

namespace kistwart {
namespace {

// Each value two hex digits, kept as characters rather than as views: a table of views would
// carry a pointer and a relocation for each of its 1264 values, some 50 KB of the program.
constexpr char kClosingValues[][3] = {
#include "app/closing/closing_stream.inc"
};

}  // namespace

std::span<const std::string_view> program_data() {
  // One stream, read front to back: the catalogue reads up to "XXX", the closing screen on from there.
  static const auto kWhole = [] {
    std::array<std::string_view, kItemEntryCount + std::size(kClosingValues)> whole{};
    const auto items = item_entries();
    auto next = std::copy(items.begin(), items.end(), whole.begin());
    for (const auto& value : kClosingValues) *next++ = std::string_view(value, 2);
    return whole;
  }();
  return kWhole;
}

}  // namespace kistwart
