#include "savegame/savegame_lookup.h"

#include <initializer_list>

#include <dirent.h>
#include <sys/stat.h>

namespace kistwart {
namespace {

bool is_directory(const std::string& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// An entry of the directory, whatever it is: a dangling symlink is there too, and a new file
// beside it would shadow it.
bool is_entry(const std::string& path) {
  struct stat info {};
  return ::lstat(path.c_str(), &info) == 0;
}

// The entry of `directory` with this name in any case: the preferred spellings first, then the
// alphabetically first other spelling.
std::optional<std::string> find_entry(const std::string& directory, std::string_view name,
                                      std::initializer_list<std::string_view> preferred,
                                      bool (*accept)(const std::string&)) {
  for (std::string_view spelling : preferred) {
    std::string path = directory + "/" + std::string(spelling);
    if (accept(path)) return path;
  }
  std::optional<std::string> best;
  if (DIR* dir = ::opendir(directory.c_str())) {
    while (const dirent* entry = ::readdir(dir)) {
      std::string_view candidate(entry->d_name);
      if (!same_ignoring_case(candidate, name)) continue;
      std::string path = directory + "/" + std::string(candidate);
      if (accept(path) && (!best || path < *best)) best = path;
    }
    ::closedir(dir);
  }
  return best;
}

}  // namespace

SavegameFound find_savegame(int savegame, const std::string& game_directory) {
  SavegameFound found;
  const std::string name = savegame_directory_name(savegame);
  found.directory = find_entry(game_directory, name, {name}, is_directory);
  if (found.directory) found.base_file = find_entry(*found.directory, kBaseFileName, {kBaseFileName, "base.dat"}, is_entry);
  return found;
}

}  // namespace kistwart
