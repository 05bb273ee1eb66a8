#include "app/commands/stores_table.h"

#include <algorithm>
#include <map>
#include <optional>
#include <utility>

#include "platform/display/cp437.h"
#include "savegame/stores_space.h"

namespace kistwart {
namespace {

constexpr std::array<std::string_view, 5> kColumns = {"base", "base_name", "item", "item_name", "count"};
constexpr std::string_view kHeader = "base,base_name,item,item_name,count";

// A whole number in decimal digits, with a '-' in front where `signed_number`; nothing else.
// Nine digits at most, so that it fits an int; no count comes near.
std::optional<int> whole_number(std::string_view text, bool signed_number) {
  const bool negative = signed_number && text.starts_with('-');
  if (negative) text.remove_prefix(1);
  if (text.empty() || text.size() > 9 || text.find_first_not_of("0123456789") != std::string_view::npos) {
    return std::nullopt;
  }
  int value = 0;
  for (char c : text) value = value * 10 + (c - '0');
  return negative ? -value : value;
}

// A count as spreadsheets write a whole number: perhaps with a decimal mark and zeros after it.
// The mark is the locale's, told by the separator: a comma where semicolons separate, a point
// where commas do; after a tab either. So "1.000" in a semicolon file (a thousand there) is no
// count of 1.
std::optional<int> count_number(std::string_view text, char separator) {
  const std::string_view marks = separator == ';' ? "," : separator == ',' ? "." : ".,";
  const std::size_t mark = text.find_first_of(marks);
  if (mark != std::string_view::npos) {
    const std::string_view fraction = text.substr(mark + 1);
    if (fraction.empty() || fraction.find_first_not_of('0') != std::string_view::npos) return std::nullopt;
    text = text.substr(0, mark);
  }
  return whole_number(text, true);
}

// The fields without the empty ones after the columns, which a spreadsheet writes for a column
// that holds something further down or once held something.
std::vector<std::string> used_fields(std::vector<std::string> fields) {
  while (fields.size() > kColumns.size() && fields.back().empty()) fields.pop_back();
  return fields;
}

std::string quoted(std::string_view text) { return "\"" + std::string(text) + "\""; }

// Why the first record is not the header, or nothing where it is.
std::optional<std::string> header_error(const std::vector<CsvRecord>& records) {
  const std::string wanted = std::string("the first line must be ") + std::string(kHeader);
  if (records.empty()) return "no header: " + wanted;
  const std::vector<std::string> fields = used_fields(records.front().fields);
  if (std::equal(fields.begin(), fields.end(), kColumns.begin(), kColumns.end())) return std::nullopt;
  std::vector<std::string> sorted = fields;
  std::vector<std::string> expected(kColumns.begin(), kColumns.end());
  std::sort(sorted.begin(), sorted.end());
  std::sort(expected.begin(), expected.end());
  if (sorted == expected) return "the columns are in another order: " + wanted;
  if (whole_number(fields.front(), true)) return "no header: " + wanted;
  return "unknown columns: " + wanted;
}

// Whether the name is the item's in any of the catalogues, '_' padding aside on both sides.
bool names_item(const Catalogues& catalogues, int item, std::string_view name) {
  const std::string_view typed = without_padding(name);
  for (Catalogue catalogue : {Catalogue::kGerman, Catalogue::kEnglish, Catalogue::kNamesFile}) {
    if (item_name_text(catalogues[catalogue], item) == typed) return true;
  }
  return false;
}

class ImportChecker {
 public:
  ImportChecker(const Bases& bases, const Catalogues& catalogues, char separator)
      : bases_(bases), catalogues_(catalogues), separator_(separator) {}

  // The line's change, if it makes one; LineError where the line is wrong.
  std::optional<ImportChange> check(const CsvRecord& record) {
    const int line = record.line;
    if (record.blank()) throw LineError(line, "an empty line");
    const std::vector<std::string> fields = used_fields(record.fields);
    if (fields.size() != kColumns.size()) {
      throw LineError(line, std::to_string(fields.size()) + " fields, where a line has " +
                                std::to_string(kColumns.size()) + " (" + std::string(kHeader) + ")");
    }
    const std::optional<int> base = whole_number(fields[0], false);
    if (!base || *base < 1 || *base > kBaseCount) {
      throw LineError(line, "base " + quoted(fields[0]) + " is not a base number (1 to " + std::to_string(kBaseCount) + ")");
    }
    const BaseRecord& record_of_base = bases_[static_cast<std::size_t>(*base - 1)];
    if (record_of_base.empty_slot()) throw LineError(line, "base " + std::to_string(*base) + " is an empty slot");
    const std::optional<int> item = whole_number(fields[2], false);
    if (!item || *item >= kItemCount) {
      throw LineError(line, "item " + quoted(fields[2]) + " is not an item number (0 to " + std::to_string(kItemCount - 1) + ")");
    }
    const auto [seen, first] = first_lines_.try_emplace({*base, *item}, line);
    if (!first) {
      throw LineError(line, "base " + std::to_string(*base) + " item " + std::to_string(*item) +
                                " again; it was on line " + std::to_string(seen->second));
    }
    if (!names_item(catalogues_, *item, fields[3])) throw LineError(line, wrong_name(*item, fields[3]));
    const std::optional<int> count = count_number(fields[4], separator_);
    if (!count) throw LineError(line, "count " + quoted(fields[4]) + " is not a whole number");
    const std::int16_t held = record_of_base.counts[static_cast<std::size_t>(*item)];
    if (*count == held) return std::nullopt;
    if (*count < 0 || *count > kLargestCount) {
      throw LineError(line, "count " + std::to_string(*count) + " is not 0 to " + std::to_string(kLargestCount) +
                                " (the file holds " + std::to_string(held) + ")");
    }
    return ImportChange{*base, *item, held, static_cast<std::int16_t>(*count)};
  }

 private:
  // "item 2 is "Geschuetz" or "Cannon", not ...": the names it may have, each once.
  std::string wrong_name(int item, std::string_view given) const {
    std::vector<std::string> names;
    for (const ItemNames* catalogue : {&catalogues_.german, &catalogues_.english,
                                       catalogues_.names_file ? &*catalogues_.names_file : nullptr}) {
      if (catalogue == nullptr) continue;
      const std::string name = item_name_text(*catalogue, item);
      if (std::find(names.begin(), names.end(), name) == names.end()) names.push_back(name);
    }
    std::string text = "item " + std::to_string(item) + " is ";
    for (std::size_t i = 0; i < names.size(); ++i) {
      text += (i == 0 ? "" : i + 1 == names.size() ? " or " : ", ") + quoted(names[i]);
    }
    return text + ", not " + quoted(given);
  }

  const Bases& bases_;
  const Catalogues& catalogues_;
  char separator_;
  std::map<std::pair<int, int>, int> first_lines_;  // base and item -> the line that gave them
};

}  // namespace

Bases read_bases(const BaseFile& file) {
  Bases bases;
  for (int number = 1; number <= kBaseCount; ++number)
    file.read(number, bases[static_cast<std::size_t>(number - 1)]);
  return bases;
}

std::string base_name_text(const BaseRecord& base) {
  const auto end = std::find(base.name.begin(), base.name.end(), std::uint8_t{0});
  std::string name = cp437_to_utf8(std::string(base.name.begin(), end));
  name.erase(name.find_last_not_of(' ') + 1);
  return name;
}

std::string item_name_text(const ItemNames& names, int item) {
  return cp437_to_utf8(without_padding(names[static_cast<std::size_t>(item)]));
}

int item_kinds(const BaseRecord& base) {
  return static_cast<int>(std::count_if(base.counts.begin(), base.counts.end(), [](std::int16_t c) { return c > 0; }));
}

std::string base_listing(int base_number, const BaseRecord& base) {
  return std::to_string(base_number) + "\t" + std::to_string(item_kinds(base)) + "\t" + base_name_text(base) + "\t" +
         space_text(stores_space(base));
}

std::string export_csv(const Bases& bases, const ItemNames& names, char separator) {
  std::string csv;
  for (std::string_view column : kColumns) csv += (csv.empty() ? "" : std::string(1, separator)) + std::string(column);
  csv += '\n';
  for (int number = 1; number <= kBaseCount; ++number) {
    const BaseRecord& base = bases[static_cast<std::size_t>(number - 1)];
    if (base.empty_slot()) continue;
    const std::string base_number = std::to_string(number);
    const std::string base_name = base_name_text(base);
    for (int item = 0; item < kItemCount; ++item) {
      csv += csv_line({base_number, base_name, std::to_string(item), item_name_text(names, item),
                       std::to_string(base.counts[static_cast<std::size_t>(item)])},
                      separator);
    }
  }
  return csv;
}

ImportPlan plan_import(std::string_view csv, const Bases& bases, const Catalogues& catalogues) {
  ImportPlan plan;
  const DecodedText decoded = decode_text(csv);
  plan.encoding = decoded.encoding;
  const std::optional<char> hint = separator_hint(decoded.text);
  const char separator = hint ? *hint : csv_separator(decoded.text);
  std::vector<CsvRecord> records;
  try {
    records = read_csv(decoded.text, separator);
  } catch (const LineError& error) {
    plan.errors.push_back(error);
    return plan;
  }
  if (hint) records.erase(records.begin());
  if (std::optional<std::string> why = header_error(records)) {
    plan.errors.emplace_back(records.empty() ? 1 : records.front().line, *why);
    return plan;
  }
  ImportChecker checker(bases, catalogues, separator);
  for (std::size_t i = 1; i < records.size(); ++i) {
    try {
      if (std::optional<ImportChange> change = checker.check(records[i])) plan.changes.push_back(*change);
    } catch (const LineError& error) {
      plan.errors.push_back(error);
    }
  }
  // A file with a wrong line changes nothing: no plan of changes is left to be written by mistake.
  if (!plan.errors.empty()) plan.changes.clear();
  std::sort(plan.changes.begin(), plan.changes.end(), [](const ImportChange& a, const ImportChange& b) {
    return std::pair(a.base, a.item) < std::pair(b.base, b.item);
  });
  return plan;
}

std::string change_line(const ImportChange& change, const Bases& bases, const ItemNames& names) {
  return "base " + std::to_string(change.base) + " " + base_name_text(bases[static_cast<std::size_t>(change.base - 1)]) +
         ": " + cp437_to_utf8(item_label(names[static_cast<std::size_t>(change.item)], change.item)) + " " + std::to_string(change.from) + " -> " +
         std::to_string(change.to);
}

std::vector<std::string> over_capacity_lines(const Bases& bases, std::span<const ImportChange> changes) {
  std::vector<std::string> lines;
  for (int base_number = 1; base_number <= kBaseCount; ++base_number) {
    const BaseRecord& before = bases[static_cast<std::size_t>(base_number - 1)];
    BaseRecord after = before;
    for (const ImportChange& change : changes) {
      if (change.base == base_number) after.counts[static_cast<std::size_t>(change.item)] = change.to;
    }
    const StoresSpace space = stores_space(after);
    if (!taken_over(stores_space(before), space)) continue;
    lines.push_back("base " + std::to_string(base_number) + " " + base_name_text(before) + ": " +
                    over_capacity_text(space));
  }
  return lines;
}

}  // namespace kistwart
