// The stores space of a base: the General Stores its facility grid holds, finished or not, the
// space its counts take, the figure and when a change takes the base over capacity.

#include "savegame/stores_space.h"

#include <gtest/gtest.h>

#include <array>
#include <utility>
#include <vector>

namespace kistwart {
namespace {

constexpr std::uint8_t kStores = 7;
constexpr std::uint8_t kEmpty = 0xFF;

// A square of the grid (0-35, row by row), its facility and the days until it is finished.
struct Square {
  int at;
  std::uint8_t facility;
  std::uint8_t days_left = 0;
};

// A record whose grid is empty but for these squares, written at the record's own byte offsets.
BaseRecord with_facilities(const std::vector<Square>& squares, std::vector<std::pair<int, std::uint8_t>> bytes = {}) {
  std::array<std::uint8_t, kRecordSize> record{};
  record[0] = 'A';
  for (int square = 0; square < 36; ++square) record[static_cast<std::size_t>(22 + square)] = kEmpty;
  for (const Square& square : squares) {
    record[static_cast<std::size_t>(22 + square.at)] = square.facility;
    record[static_cast<std::size_t>(58 + square.at)] = square.days_left;
  }
  for (const auto& [at, value] : bytes) record[static_cast<std::size_t>(at)] = value;
  return BaseRecord::from_bytes(record);
}

TEST(StoresSpace, OnlyFinishedGeneralStoresOnTheGridGiveRoom) {
  const struct {
    const char* grid;
    std::vector<Square> squares;
    std::vector<std::pair<int, std::uint8_t>> bytes;
    int finished;
  } cases[] = {
      {"every square empty", {}, {}, 0},
      {"one finished", {{14, kStores}}, {}, 1},
      {"the grid's first and last squares", {{0, kStores}, {35, kStores}}, {}, 2},
      {"two finished, one under construction", {{3, kStores}, {4, kStores}, {5, kStores, 12}}, {}, 2},
      {"a hangar's four squares", {{0, 16}, {1, 17}, {6, 18}, {7, 19}}, {}, 0},
      {"a hangar beside a finished one", {{0, 16}, {1, 17}, {6, 18}, {7, 19}, {2, kStores}}, {}, 1},
      {"other facilities, and bytes no facility has", {{0, 0}, {1, 6}, {2, 8}, {3, 0x14}, {4, 0x80}, {5, 0xFE}}, {}, 0},
      {"days left out of any range", {{9, kStores, 0xFF}, {10, kStores, 0x80}}, {}, 0},
      // A 7 before the grid, among the days, or after them is no General Stores.
      {"a 7 next to the grid", {{20, kStores}}, {{21, kStores}, {58 + 1, kStores}, {94, kStores}, {95, kStores}}, 1},
  };
  for (const auto& c : cases) {
    const BaseRecord base = with_facilities(c.squares, c.bytes);
    EXPECT_EQ(stores_space(base).capacity, 500 * c.finished) << c.grid;
  }
}

TEST(StoresSpace, EveryItemTakesItsSpaceInTenths) {
  BaseRecord base = with_facilities({});
  // Each count is its item's index plus one: a space in the wrong slot changes the sum.
  for (std::size_t item = 0; item < base.counts.size(); ++item) base.counts[item] = static_cast<std::int16_t>(item + 1);
  EXPECT_EQ(stores_space(base).used, 16612);
  base.counts.fill(1);
  EXPECT_EQ(stores_space(base).used, 595);

  const struct {
    int item;
    std::int16_t count;
    int used;
  } cases[] = {
      {0, 1, 8},        // Stingray Launcher 0.8
      {8, 200, 0},      // Cannon Rounds take none
      {10, 1, 60},      // Tank/Cannon 6.0
      {32, 3, 6},       // Laser Rifle 0.2
      {43, 255, 0},     // a slot that names no item
      {74, 1, 10},      // Sectopod Corpse 1.0
      {95, 2, 12},      // HWP Fusion Bomb 0.6
      {10, -5, 0},      // a count below 0 takes nothing
      {10, 300, 18000}, // one above 255 all it says
  };
  for (const auto& c : cases) {
    BaseRecord one = with_facilities({});
    one.counts[static_cast<std::size_t>(c.item)] = c.count;
    EXPECT_EQ(stores_space(one).used, c.used) << "item " << c.item << " x " << c.count;
  }
}

TEST(StoresSpace, TheFigureHasOneDecimalAndTheCapacityWhole) {
  const std::pair<StoresSpace, const char*> cases[] = {
      {{0, 0}, "0.0/0"},          {{7, 500}, "0.7/50"},        {{120, 0}, "12.0/0"},
      {{374, 1000}, "37.4/100"},  {{1043, 1000}, "104.3/100"}, {{12345, 18000}, "1234.5/1800"},
  };
  for (const auto& [space, text] : cases) EXPECT_EQ(space_text(space), text);
  EXPECT_EQ(over_capacity_text({1043, 1000}), "stores over capacity (104.3/100): no purchases or transfers into it");
}

TEST(StoresSpace, AChangeTakesTheBaseOverOnceWhenItCrossesTheCapacity) {
  const struct {
    StoresSpace before;
    StoresSpace after;
    bool taken_over;
  } cases[] = {
      {{990, 1000}, {1050, 1000}, true},    // under, then over
      {{1000, 1000}, {1001, 1000}, true},   // a full base is not over it yet
      {{990, 1000}, {1000, 1000}, false},   // up to full
      {{1050, 1000}, {1110, 1000}, false},  // over already: told before
      {{1050, 1000}, {990, 1000}, false},   // back under
      {{0, 0}, {1, 0}, true},               // no finished General Stores
  };
  for (const auto& c : cases) {
    EXPECT_EQ(taken_over(c.before, c.after), c.taken_over) << c.before.used << " -> " << c.after.used;
  }
  EXPECT_FALSE((StoresSpace{1000, 1000}).over());
  EXPECT_TRUE((StoresSpace{1001, 1000}).over());
}

}  // namespace
}  // namespace kistwart
