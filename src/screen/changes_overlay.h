#pragma once
// The changes overlay: every count of the shown base that differs from the file, as the file has
// it and as it is on the screen, and the stores space before and after.

#include <span>
#include <string>
#include <vector>

#include "platform/display/text_console.h"
#include "savegame/item_catalogue.h"
#include "savegame/stores_space.h"

namespace kistwart {

// A count that differs from the file.
struct CountDifference {
  int item;
  int in_file;
  int shown;
};

// The base's stores space as the file holds it and as it is on the screen.
struct SpaceDifference {
  StoresSpace in_file;
  StoresSpace shown;
};

// One line a count, "Lasergewehr   8 -> 12", the names in a column; one line that says so where
// nothing differs. Lines past what a box holds are told as how many more. The last line is the
// stores space, "stores 37.4/100 -> 52.1/100", or "stores 37.4/100" where it is the file's.
std::vector<std::string> change_lines(const ItemNames& names, std::span<const CountDifference> differences,
                                      SpaceDifference space);

// The box with these lines, titled for the base, or as given.
void draw_changes_overlay(TextConsole& console, int base_number, std::span<const std::string> lines);
void draw_changes_overlay(TextConsole& console, const std::string& title, std::span<const std::string> lines);

}  // namespace kistwart
