#pragma once
// Which savegames a game directory holds, and where: GAME_1 to GAME_10, each with its BASE.DAT,
// found in any case the same way wherever they are looked for (open, --list, the commands), and
// without making anything: a command that only reads must leave the directory as it was.

#include <optional>
#include <string>
#include <string_view>

namespace kistwart {

// The savegames the game knows: GAME_1 to GAME_10.
inline constexpr int kFirstSavegame = 1;
inline constexpr int kLastSavegame = 10;

constexpr bool is_savegame(int number) { return number >= kFirstSavegame && number <= kLastSavegame; }

// The savegame's directory as the game names it: "GAME_3".
std::string savegame_directory_name(int savegame);

// The base file's name as the game writes it, and the spellings looked for first.
inline constexpr std::string_view kBaseFileName = "BASE.DAT";

// The same letters, ASCII ones compared without their case.
bool same_ignoring_case(std::string_view a, std::string_view b);

struct SavegameFound {
  std::optional<std::string> directory;  // GAME_<n> in any case, a directory: its path
  std::optional<std::string> base_file;  // BASE.DAT in it, in any case, whatever kind of entry
};

// GAME_<savegame> below `game_directory` and the BASE.DAT in it (posix/, windows/): an exact
// upper-case name first, then "base.dat", then the alphabetically first other spelling, so that
// the choice never depends on the directory's order.
SavegameFound find_savegame(int savegame, const std::string& game_directory);

}  // namespace kistwart
