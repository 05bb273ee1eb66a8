// The help overlay: the lines it is given, then what the header's stores space means, inside one
// frame above the footer.

#include "screen/help_overlay.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kistwart {
namespace {

// The box's rows between its frame's sides, blanks at the ends gone; nothing outside the box.
std::vector<std::string> box_lines(const TextConsole& console) {
  std::vector<std::string> lines;
  for (int row = 1; row <= TextConsole::kRows; ++row) {
    const std::string text = console.row_text(row);
    const std::size_t left = text.find("\u2502");
    if (left == std::string::npos) continue;
    const std::size_t right = text.rfind("\u2502");
    std::string inside = text.substr(left + 3, right - left - 3);
    inside.erase(inside.find_last_not_of(' ') + 1);
    inside.erase(0, std::min(inside.find_first_not_of(' '), inside.size()));
    lines.push_back(inside);
  }
  return lines;
}

TEST(HelpOverlay, TellsTheStoresSpaceAndTheOverviewAfterTheKeysAndBeforeTheFooter) {
  TextConsole console;
  console.set_screen_size();
  const std::vector<std::string> keys = {"F1, ?                 this help", "q, F10                quit"};
  draw_help_overlay(console, keys);
  const std::vector<std::string> lines = box_lines(console);
  ASSERT_EQ(lines.size(), 11u);
  EXPECT_EQ(lines[0], keys[0]);
  EXPECT_EQ(lines[1], keys[1]);
  EXPECT_EQ(lines[2], "");
  EXPECT_TRUE(lines[3].starts_with("Stores 37.4/100 (row 1): the space the items take")) << lines[3];
  EXPECT_NE(lines[4].find("General Stores"), std::string::npos) << lines[4];
  EXPECT_EQ(lines[5], "");
  EXPECT_TRUE(lines[6].starts_with("In the overview (F4, o) + - 0-9 change")) << lines[6];
  EXPECT_NE(lines[7].find("< > move units"), std::string::npos) << lines[7];
  EXPECT_EQ(lines[9], "");
  EXPECT_EQ(lines[10], "Any key or click closes this help.");
}

}  // namespace
}  // namespace kistwart
