#include "savegame/savegame_lookup.h"

#include <windows.h>

#include "platform/windows/win32_text.h"

namespace kistwart {
namespace {

DWORD attributes(const std::string& path) { return ::GetFileAttributesW(to_utf16(path).c_str()); }

}  // namespace

// The file system ignores case, so the names are looked for as they are spelt. The paths are
// joined with '/', which the file calls take as well, so that they read as on every other system.
SavegameFound find_savegame(int savegame, const std::string& game_directory) {
  SavegameFound found;
  const std::string directory = game_directory + "/" + savegame_directory_name(savegame);
  const DWORD kind = attributes(directory);
  if (kind == INVALID_FILE_ATTRIBUTES || (kind & FILE_ATTRIBUTE_DIRECTORY) == 0) return found;
  found.directory = directory;
  const std::string path = directory + "/" + std::string(kBaseFileName);
  if (attributes(path) != INVALID_FILE_ATTRIBUTES) found.base_file = path;
  return found;
}

}  // namespace kistwart
