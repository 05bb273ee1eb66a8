#pragma once
// Sample savegames for tests: base records and GAME_<n>/BASE.DAT files in a scratch directory.

#include <string>
#include <vector>

#include "savegame/base_file.h"
#include "support/temp_dir.h"

namespace kistwart::testing {

// A base with this name, every count set to its item index mod 50, and distinct filler bytes.
BaseRecord sample_base(const std::string& name);

// The base's facility grid empty but for this many finished General Stores and `building` more
// under construction, from the grid's first square on.
void set_general_stores(BaseRecord& base, int finished, int building = 0);

// Eight bases told apart by their names: the prefix, then 1 to 8.
std::vector<BaseRecord> eight_bases(const std::string& prefix = "Base ");

// Writes GAME_<savegame>/BASE.DAT below `directory` with these records back to back.
std::string write_game(const TempDir& directory, int savegame, const std::vector<BaseRecord>& bases);

// The byte image of a whole file of records.
std::vector<std::uint8_t> file_bytes(const std::vector<BaseRecord>& bases);

}  // namespace kistwart::testing
