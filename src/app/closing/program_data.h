#pragma once
// The program's embedded data stream whole: the item entries, "XXX", then the closing text's
// stored values and the end marker "FF".

#include <span>
#include <string_view>

namespace kistwart {

// The closing text's values are stored with a position counter that runs 0 .. kClosingPeriod-1.
// With 32, every character up to 0xDF (ASCII, the umlauts, the box lines) stores within 0-254.
inline constexpr int kClosingPeriod = 32;

std::span<const std::string_view> program_data();

}  // namespace kistwart
