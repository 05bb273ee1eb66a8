#include "savegame/savegame_lookup.h"

#include <filesystem>
#include <optional>
#include <string_view>

namespace kistwart {
namespace {

namespace fs = std::filesystem;

// The program's paths are UTF-8 on every system; a path made of plain chars would be read in the
// ANSI code page on Windows.
fs::path path_of(const std::string& utf8) { return fs::path(std::u8string(utf8.begin(), utf8.end())); }

std::string name_of(const fs::path& path) {
  const std::u8string name = path.filename().u8string();
  return std::string(name.begin(), name.end());
}

bool same_ignoring_case(std::string_view a, std::string_view b) {
  auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}

// The entries of `directory` with this name in any case that `accept` takes: the exact name
// first, else the alphabetically first, as the base file's own lookup chooses.
template <typename Accept>
std::optional<fs::path> find_entry(const fs::path& directory, const std::string& name, Accept accept) {
  std::error_code error;
  if (accept(directory / name)) return directory / name;
  std::optional<fs::path> best;
  for (fs::directory_iterator it(directory, error), end; !error && it != end; it.increment(error)) {
    const fs::path path = it->path();
    if (same_ignoring_case(name_of(path), name) && accept(path) && (!best || path < *best)) best = path;
  }
  return best;
}

}  // namespace

SavegameFound look_for_savegame(int savegame, const std::string& game_directory) {
  SavegameFound found;
  const auto is_directory = [](const fs::path& path) {
    std::error_code error;
    return fs::is_directory(path, error);
  };
  const auto is_entry = [](const fs::path& path) {
    std::error_code error;
    return fs::exists(fs::symlink_status(path, error));
  };
  const std::optional<fs::path> directory =
      find_entry(path_of(game_directory), "GAME_" + std::to_string(savegame), is_directory);
  if (!directory) return found;
  found.directory = true;
  found.base_file = find_entry(*directory, "BASE.DAT", is_entry).has_value();
  return found;
}

}  // namespace kistwart
