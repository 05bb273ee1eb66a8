#include "screen/changes_overlay.h"

#include <gtest/gtest.h>

#include "screen/overlay_box.h"
#include "savegame/data_stream.h"

namespace kistwart {
namespace {

class ChangesOverlayTest : public ::testing::Test {
 protected:
  ChangesOverlayTest() {
    DataStream stream(item_entries());
    load_item_catalogue(stream, names);
  }
  ItemNames names;
};

constexpr SpaceDifference kSameSpace{{374, 1000}, {374, 1000}};

TEST_F(ChangesOverlayTest, OneLineACountTheNamesInAColumnAndTheStoresSpaceLast) {
  // Item 0's name is the longer: item 95's lines up with it.
  const std::vector<CountDifference> differences = {{0, 2, 12}, {95, 255, 0}};
  EXPECT_EQ(change_lines(names, differences, {{374, 1000}, {521, 1000}}),
            (std::vector<std::string>{"Stingray Raketenwerfer    2 -> 12", "SWT -Fusionsbombe       255 -> 0",
                                      "stores 37.4/100 -> 52.1/100"}));
  EXPECT_EQ(change_lines(names, {}, kSameSpace),
            (std::vector<std::string>{"No count differs from the file.", "stores 37.4/100"}));
  // The unnamed slots are told apart by their numbers.
  EXPECT_EQ(change_lines(names, std::vector<CountDifference>{{43, 1, 2}, {44, 0, 3}}, kSameSpace),
            (std::vector<std::string>{"UNKNOWN (item 43)    1 -> 2", "UNKNOWN (item 44)    0 -> 3", "stores 37.4/100"}));
  // The file's capacity may differ too, where another program changed the base's facilities.
  EXPECT_EQ(change_lines(names, {}, {{374, 1000}, {374, 500}}).back(), "stores 37.4/100 -> 37.4/50");
}

TEST_F(ChangesOverlayTest, CountsPastWhatTheBoxHoldsAreToldAsHowManyMore) {
  std::vector<CountDifference> differences;
  for (int item = 0; item < kItemCount; ++item) differences.push_back({item, 1, 2});
  const std::vector<std::string> lines = change_lines(names, differences, kSameSpace);
  ASSERT_EQ(lines.size(), static_cast<std::size_t>(kMostOverlayLines));
  EXPECT_EQ(lines[lines.size() - 2], "and " + std::to_string(kItemCount - kMostOverlayLines + 2) + " more");
  EXPECT_EQ(lines.back(), "stores 37.4/100");
  // As many as the box holds beside the stores space: each on its line.
  differences.resize(static_cast<std::size_t>(kMostOverlayLines - 1));
  const std::vector<std::string> all = change_lines(names, differences, kSameSpace);
  EXPECT_EQ(all.size(), static_cast<std::size_t>(kMostOverlayLines));
  EXPECT_EQ(all[all.size() - 2].find("and "), std::string::npos);
}

TEST_F(ChangesOverlayTest, TheBoxHoldsItsTitleWhole) {
  TextConsole console;
  console.set_screen_size();
  const std::vector<std::string> lines = change_lines(names, {}, kSameSpace);
  draw_changes_overlay(console, 1, lines);
  std::string top;
  for (int row = 1; row <= TextConsole::kRows && top.empty(); ++row) {
    if (console.row_text(row).find("Changes of base 1") != std::string::npos) top = console.row_text(row);
  }
  EXPECT_NE(top.find("\u2500 Changes of base 1 against the file \u2500"), std::string::npos) << top;
}

}  // namespace
}  // namespace kistwart
