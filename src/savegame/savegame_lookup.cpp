#include "savegame/savegame_lookup.h"

#include <algorithm>

namespace kistwart {

std::string savegame_directory_name(int savegame) { return "GAME_" + std::to_string(savegame); }

bool same_ignoring_case(std::string_view a, std::string_view b) {
  auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [&](char x, char y) { return lower(x) == lower(y); });
}

}  // namespace kistwart
