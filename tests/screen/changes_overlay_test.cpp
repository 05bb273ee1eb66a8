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

TEST_F(ChangesOverlayTest, OneLineACountTheNamesInAColumn) {
  // Item 0's name is the longer: item 95's lines up with it.
  const std::vector<CountDifference> differences = {{0, 2, 12}, {95, 255, 0}};
  EXPECT_EQ(change_lines(names, differences),
            (std::vector<std::string>{"Stingray Raketenwerfer    2 -> 12", "SWT -Fusionsbombe       255 -> 0"}));
  EXPECT_EQ(change_lines(names, {}), std::vector<std::string>{"No count differs from the file."});
}

TEST_F(ChangesOverlayTest, CountsPastWhatTheBoxHoldsAreToldAsHowManyMore) {
  std::vector<CountDifference> differences;
  for (int item = 0; item < kItemCount; ++item) differences.push_back({item, 1, 2});
  const std::vector<std::string> lines = change_lines(names, differences);
  ASSERT_EQ(lines.size(), static_cast<std::size_t>(kMostOverlayLines));
  EXPECT_EQ(lines.back(), "and " + std::to_string(kItemCount - kMostOverlayLines + 1) + " more");
  differences.resize(static_cast<std::size_t>(kMostOverlayLines));
  EXPECT_EQ(change_lines(names, differences).size(), static_cast<std::size_t>(kMostOverlayLines));
}

TEST_F(ChangesOverlayTest, TheBoxHoldsItsTitleWhole) {
  TextConsole console;
  console.set_screen_size();
  const std::vector<std::string> lines = change_lines(names, {});
  draw_changes_overlay(console, 1, lines);
  std::string top;
  for (int row = 1; row <= TextConsole::kRows && top.empty(); ++row) {
    if (console.row_text(row).find("Changes of base 1") != std::string::npos) top = console.row_text(row);
  }
  EXPECT_NE(top.find("\u2500 Changes of base 1 against the file \u2500"), std::string::npos) << top;
}

}  // namespace
}  // namespace kistwart
