#pragma once
// The backup of a base file: BASE.BAK beside BASE.DAT, holding the file as it was read before
// the first write.

#include <string>
#include <string_view>

#include "savegame/file_access.h"

namespace kistwart {

// The backup's path: the data file's name with the extension BAK in its case (BASE.DAT ->
// BASE.BAK, base.dat -> base.bak); ".BAK" added to a name without a three-letter extension.
std::string backup_path(const std::string& data_path);

// Puts `content`, the data file as it was read, into its backup through a temporary name in the
// same directory, synced, then renamed over an older backup (replace_file, through `calls`).
// Throws RuntimeError saying why; the data file itself is never touched.
void write_backup(const std::string& data_path, std::string_view content, const SaveCalls& calls = SaveCalls::of_system());

}  // namespace kistwart
