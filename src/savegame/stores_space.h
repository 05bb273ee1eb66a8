#pragma once
// What a base's stores hold against what its General Stores take: the space of each item, the
// facilities of the record that give the room, and the figure "37.4/100". The game refuses
// purchases and transfers into a base whose stores hold more than that room; it loses no items.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

#include "savegame/base_record.h"
#include "savegame/item_catalogue.h"

namespace kistwart {

// Where the facilities lie in a record: a 6x6 grid, row by row, one byte a square, and then the
// days until each square's facility is finished.
namespace facility_layout {
inline constexpr std::size_t kSquares = 36;
inline constexpr std::size_t kGridAt = 22;
inline constexpr std::size_t kDaysLeftAt = kGridAt + kSquares;  // 58
inline constexpr std::uint8_t kGeneralStores = 7;
inline constexpr std::uint8_t kEmptySquare = 0xFF;
}  // namespace facility_layout
static_assert(facility_layout::kGridAt >= record_layout::kFacilitiesAt &&
                  facility_layout::kDaysLeftAt + facility_layout::kSquares <= record_layout::kCountsAt,
              "the facilities lie within the part of the record the editor carries unchanged");

// The room each finished General Stores gives, in tenths of a unit.
inline constexpr int kSpaceOfGeneralStores = 500;

// Both in tenths of a unit, so that no sum is rounded.
struct StoresSpace {
  int used = 0;      // every count times its item's space, counts below 0 as none
  int capacity = 0;  // kSpaceOfGeneralStores for each finished General Stores
  constexpr bool over() const { return used > capacity; }
  friend bool operator==(const StoresSpace&, const StoresSpace&) = default;
};

// The space these counts take, in tenths.
int used_space(const std::array<std::int16_t, kItemCount>& counts);

// The room of the General Stores whose building is done, in tenths: under construction they give
// none yet.
int stores_capacity(const BaseRecord& base);

StoresSpace stores_space(const BaseRecord& base);

// "37.4/100": the space used with one decimal, the capacity in whole units.
std::string space_text(StoresSpace space);

// What being over capacity means, as the editor and the commands tell it after the base:
// "stores over capacity (104.3/100): no purchases or transfers into it". Short enough for the
// status line with "base 1 " before it and a space of five digits.
std::string over_capacity_text(StoresSpace space);

// Whether a change from `before` to `after` is the one that takes the base over capacity: told
// once, not again while it stays over.
constexpr bool taken_over(StoresSpace before, StoresSpace after) { return after.over() && !before.over(); }

}  // namespace kistwart
