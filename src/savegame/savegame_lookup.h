#pragma once
// Which savegames a game directory holds, found as BaseFile::open finds them, but without making
// anything: a command that only reads must leave the directory as it was.

#include <string>

namespace kistwart {

struct SavegameFound {
  bool directory = false;  // GAME_<n>, in any case, is a directory
  bool base_file = false;  // and holds BASE.DAT, in any case
};

SavegameFound look_for_savegame(int savegame, const std::string& game_directory);

}  // namespace kistwart
