// The stores screen's header row: the base's name and number from the left, the stores space
// right-aligned to column 80, in the warning colours over capacity.

#include "screen/stores_header.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "screen/colours.h"
#include "support/game.h"

namespace kistwart {
namespace {

constexpr int kTank = 10;         // 6.0
constexpr int kPistol = 15;       // 0.1
constexpr int kLaserPistol = 31;  // 0.1
constexpr int kLaserRifle = 32;   // 0.2

// A base named "Alpha" with these counts and this many finished General Stores.
BaseRecord base_with(std::vector<std::pair<int, std::int16_t>> counts, int general_stores,
                     std::string_view name = "Alpha") {
  BaseRecord base;
  std::copy(name.begin(), name.end(), base.name.begin());
  testing::set_general_stores(base, general_stores);
  for (const auto& [item, count] : counts) base.counts[static_cast<std::size_t>(item)] = count;
  return base;
}

class StoresHeaderTest : public ::testing::Test {
 protected:
  StoresHeaderTest() {
    console.set_screen_size();
    console.color(5, 5);
    console.cls();
  }
  colours::Colours colours_at(int column) const {
    const Cell& cell = console.cell(1, column);
    return {cell.fg, cell.bg};
  }

  TextConsole console;
};

TEST_F(StoresHeaderTest, TheFigureEndsAtColumn80HoweverManyDigitsItHas) {
  const std::string name_and_number = "  Base Name:Alpha" + std::string(11 + 14, ' ') + " 3 ";  // columns 1-45
  const struct {
    BaseRecord base;
    std::string figure;
    bool over;
  } cases[] = {
      {base_with({}, 0), "Stores 0.0/0", false},
      {base_with({{kTank, 6}, {kLaserRifle, 7}}, 2), "Stores 37.4/100", false},
      {base_with({{kTank, 17}, {kLaserPistol, 23}}, 2), "Stores 104.3/100", true},
      {base_with({{kTank, 205}, {kPistol, 45}}, 36), "Stores 1234.5/1800", false},
      {base_with({{kTank, 3}}, 0), "Stores 18.0/0", true},  // after a longer one: nothing of it stays
  };
  for (const auto& c : cases) {
    draw_header(console, c.base, 3);
    const int first = 81 - static_cast<int>(c.figure.size());
    EXPECT_EQ(console.row_text(1), name_and_number + std::string(static_cast<std::size_t>(first - 46), ' ') + c.figure);
    EXPECT_EQ(colours_at(first - 1), colours::kList) << c.figure;
    for (int column = first; column <= 80; ++column)
      EXPECT_EQ(colours_at(column), c.over ? colours::kWarning : colours::kList) << c.figure << " at " << column;
    // As the name and the number leave them: where the list's drawing goes on.
    EXPECT_EQ(std::pair(console.row(), console.column()), std::pair(2, 1)) << c.figure;
    EXPECT_EQ(std::pair(console.foreground(), console.background()), std::pair(7, 1)) << c.figure;
  }
}

TEST_F(StoresHeaderTest, ANameThatClearsTheScreenLeavesTheFigure) {
  draw_header(console, base_with({{kTank, 6}, {kLaserRifle, 7}}, 2, "\x0C" "Alpha"), 1);
  EXPECT_EQ(console.row_text(1, 66, 80), "Stores 37.4/100");
}

}  // namespace
}  // namespace kistwart
