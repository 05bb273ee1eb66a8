#include "app/closing/program_data.h"

#include <algorithm>
#include <array>

#include "savegame/data_stream.h"

namespace kistwart {
namespace {

constexpr std::string_view kClosingValues[] = {
#include "app/closing/closing_stream.inc"
};

}  // namespace

std::span<const std::string_view> program_data() {
  // One stream, read front to back: the catalogue reads up to "XXX", the closing screen on from there.
  static const auto kWhole = [] {
    std::array<std::string_view, kItemEntryCount + std::size(kClosingValues)> whole{};
    const auto items = item_entries();
    std::copy(kClosingValues, kClosingValues + std::size(kClosingValues),
              std::copy(items.begin(), items.end(), whole.begin()));
    return whole;
  }();
  return kWhole;
}

}  // namespace kistwart
