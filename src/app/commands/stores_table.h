#pragma once
// The stores of a savegame's bases as a table: written out as CSV, and read back as the counts
// that differ from what the file holds.

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "app/commands/csv.h"
#include "savegame/base_file.h"
#include "savegame/catalogues.h"

namespace kistwart {

using Bases = std::array<BaseRecord, kBaseCount>;

// Every record of the file, base 1 first.
Bases read_bases(const BaseFile& file);

// A base's name as a person reads it: up to its first zero byte, as UTF-8, trailing blanks gone.
std::string base_name_text(const BaseRecord& base);
// An item's display name without its '_' padding, as UTF-8.
std::string item_name_text(const ItemNames& names, int item);
// How many item kinds a base holds: its counts above 0.
int item_kinds(const BaseRecord& base);
// What --list tells of a base after its savegame, tab-separated: number, item kinds, name and
// stores space, "1\t40\tRhein-Main\t82.2/100".
std::string base_listing(int base_number, const BaseRecord& base);

// The header line, then one line for each item of each base that is not an empty slot, the
// fields separated by `separator`.
std::string export_csv(const Bases& bases, const ItemNames& names, char separator = ',');

struct ImportChange {
  int base = 0;  // 1-8
  int item = 0;  // 0-95
  std::int16_t from = 0;
  std::int16_t to = 0;
};

struct ImportPlan {
  std::vector<ImportChange> changes;  // by base, then item
  std::vector<LineError> errors;     // every line that is wrong; nothing may be written then
  TextEncoding encoding = TextEncoding::kUtf8;  // how the file's bytes were read
};

// What a CSV as export_csv writes, or a spreadsheet saves it in any locale, asks to change in
// `bases`: its bytes as decode_text reads them, its separator from its header line, a count
// perhaps with a decimal mark and zeros after it ("20,00" where a semicolon separates, "20.0"
// where a comma does). Only the base, item and count columns decide; each line's item_name must
// be that item's in one of the catalogues, so that lines moved by hand are caught. A count
// outside 0-255 stands only where the file holds it. Empty fields after the five are no more.
ImportPlan plan_import(std::string_view csv, const Bases& bases, const Catalogues& catalogues);

// "base 1 Rhein-Main: Laser Rifle 8 -> 20", in the names of `names`.
std::string change_line(const ImportChange& change, const Bases& bases, const ItemNames& names);

// A line for each base that the changes take over its stores capacity: "base 1 Rhein-Main: stores
// over capacity (104.3/100): no purchases or transfers into it". A base over capacity before is
// not told again.
std::vector<std::string> over_capacity_lines(const Bases& bases, std::span<const ImportChange> changes);

}  // namespace kistwart
