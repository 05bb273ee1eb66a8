#include "savegame/backup.h"

#include "savegame/whole_file.h"

namespace kistwart {
namespace {

char in_case_of(char letter, char model) {
  const bool lower = model >= 'a' && model <= 'z';
  return lower ? static_cast<char>(letter - 'A' + 'a') : letter;
}

}  // namespace

std::string backup_path(const std::string& data_path) {
  const std::size_t name_start = data_path.find_last_of("/\\") + 1;  // 0 where there is none
  const std::size_t dot = data_path.rfind('.');
  // The dot must lie in the name, not in a directory: a.b/c becomes a.b/c.BAK. BASE.DAT passes
  // with 8 - 4 = 4.
  if (dot == std::string::npos || dot < name_start || data_path.size() - dot != 4) return data_path + ".BAK";
  std::string path = data_path;
  constexpr std::string_view kExtension = "BAK";
  // Letter by letter, so Base.Dat gives Base.Bak.
  for (std::size_t i = 0; i < kExtension.size(); ++i) path[dot + 1 + i] = in_case_of(kExtension[i], path[dot + 1 + i]);
  return path;
}

void write_backup(const std::string& data_path, std::string_view content, const SaveCalls& calls) {
  replace_file(backup_path(data_path), content, calls);
}

}  // namespace kistwart
