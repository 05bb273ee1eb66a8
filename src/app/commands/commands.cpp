#include "app/commands/commands.h"

#include <utility>

#include "app/invocation/catalogues_loaded.h"
#include "app/commands/stores_table.h"
#include "platform/path_check.h"
#include "platform/platform.h"
#include "savegame/backup.h"
#include "savegame/base_file.h"
#include "savegame/savegame_lookup.h"
#include "savegame/whole_file.h"

namespace kistwart {
namespace {

constexpr int kDone = 0;
constexpr int kFailed = 1;
constexpr int kBadUse = 2;
constexpr std::size_t kErrorsShown = 10;  // a file of other columns would otherwise fill the screen

// "kistwart: " and what failed, where, in the system's words.
std::string failure_line(const RuntimeError& error) {
  const std::string detail = error.detail().empty() ? std::string(message(error.code())) : error.detail();
  return "kistwart: " + without_controls(detail);
}

// The savegame's base file where it is there; never one made anew, as the editor would.
BaseFile open_existing(int savegame, const std::string& game_directory) {
  const SavegameFound found = find_savegame(savegame, game_directory);
  if (found.directory && !found.base_file) {
    throw RuntimeError(ErrorCode::kFileNotFound, "cannot open " + savegame_directory_name(savegame) + "/" + std::string(kBaseFileName) + ": " + missing_file_words());
  }
  return BaseFile::open(savegame, game_directory);  // where the directory is missing, this says so
}

// Each savegame found: a line for each base, "GAME_1<TAB>1<TAB>40<TAB>Rhein-Main<TAB>82.2/100"
// (savegame, base, item kinds, name, stores space), or "GAME_4" alone for one that holds no base.
int list_savegames(const Options& options, CommandStreams& streams) {
  std::string listing;
  int code = kDone;
  bool any = false;
  for (int savegame = kFirstSavegame; savegame <= kLastSavegame; ++savegame) {
    const SavegameFound found = find_savegame(savegame, options.directory);
    if (!found.directory) continue;
    any = true;
    std::string lines;
    if (found.base_file) {
      try {
        BaseFile file = BaseFile::open(savegame, options.directory);
        const Bases bases = read_bases(file);
        file.close();
        for (int base_number = 1; base_number <= kBaseCount; ++base_number) {
          const BaseRecord& base = bases[static_cast<std::size_t>(base_number - 1)];
          if (base.empty_slot()) continue;
          lines += savegame_directory_name(savegame) + "\t" + base_listing(base_number, base) + "\n";
        }
      } catch (const RuntimeError& error) {
        // The other savegames are listed all the same; the exit code tells a script of this one.
        streams.write_output(std::exchange(listing, {}));
        streams.error_line(failure_line(error));
        code = kFailed;
        continue;
      }
    }
    listing += lines.empty() ? savegame_directory_name(savegame) + "\n" : lines;
  }
  streams.write_output(listing);
  if (!any) {
    streams.error_line("kistwart: no " + savegame_directory_name(kFirstSavegame) + " ... " +
                       savegame_directory_name(kLastSavegame) + " folder here");
    return kFailed;
  }
  return code;
}

int export_savegame(const Options& options, const Catalogues& catalogues, CommandStreams& streams) {
  BaseFile file = open_existing(options.savegame, options.directory);
  const Bases bases = read_bases(file);
  file.close();
  const std::string csv = export_csv(bases, catalogues[options.names], options.csv_separator);
  if (options.csv_file.empty() || options.csv_file == "-") {
    streams.write_output(csv);
  } else {
    write_where_pointed(in_directory(options, options.csv_file), csv);
  }
  return kDone;
}

// "stores.csv: read as Windows-1252 (it is not UTF-8)", where the file was not read as UTF-8.
std::string encoding_note(const Options& options, const ImportPlan& plan) {
  if (plan.encoding == TextEncoding::kUtf8) return {};
  const std::string file = options.csv_file == "-" ? "standard input" : without_controls(options.csv_file);
  const std::string why = plan.encoding == TextEncoding::kWindows1252 ? " (it is not UTF-8)" : "";
  return file + ": read as " + std::string(encoding_name(plan.encoding)) + why;
}

void report_errors(const ImportPlan& plan, const std::string& note, const BaseFile& file, CommandStreams& streams) {
  if (!note.empty()) streams.error_line("kistwart: " + note);
  for (std::size_t i = 0; i < plan.errors.size() && i < kErrorsShown; ++i) {
    const LineError& error = plan.errors[i];
    streams.error_line("kistwart: line " + std::to_string(error.line()) + ": " + without_controls(error.why()));
  }
  if (plan.errors.size() > kErrorsShown) {
    streams.error_line("kistwart: " + std::to_string(plan.errors.size() - kErrorsShown) + " more lines are wrong");
  }
  streams.error_line("kistwart: nothing written to " + file.name());
}

// Each changed base's record as read, with only its counts changed.
std::vector<RecordChange> record_changes(const Bases& bases, const std::vector<ImportChange>& changes) {
  std::vector<RecordChange> records;
  for (const ImportChange& change : changes) {
    const BaseRecord& read = bases[static_cast<std::size_t>(change.base - 1)];
    if (records.empty() || records.back().base_number != change.base) records.push_back({change.base, read, read});
    records.back().written.counts[static_cast<std::size_t>(change.item)] = change.to;
  }
  return records;
}

// The backup, then the changed records in one write of the whole file. "backup BASE.BAK" where one was made.
std::string write_import(const Options& options, BaseFile& file, const std::string& as_read,
                         const std::vector<RecordChange>& changes) {
  if (file.try_lock() == FileLock::kHeldElsewhere) {
    throw RuntimeError(ErrorCode::kPermissionDenied, file.name() + " is open in another kistwart: nothing written");
  }
  std::string made;
  if (!options.no_backup) {
    try {
      write_backup(file.path(), as_read);
    } catch (const RuntimeError& error) {
      throw RuntimeError(error.code(), "cannot back up " + file.name() + ", so nothing was written: " + error.detail());
    }
    made = "backup " + file_name_of(backup_path(file.path())) + "\n";
  }
  try {
    file.write_records(changes);
  } catch (const RuntimeError& error) {
    throw RuntimeError(error.code(), error.detail() + ": nothing written");
  }
  return made;
}

int import_savegame(const Options& options, const Catalogues& catalogues, CommandStreams& streams) {
  BaseFile file = open_existing(options.savegame, options.directory);
  file.remove_leftovers();
  const std::string as_read = file.read_all();
  const Bases bases = read_bases(file);
  const std::string csv =
      options.csv_file == "-" ? streams.read_input() : read_whole_file(in_directory(options, options.csv_file));
  const ImportPlan plan = plan_import(csv, bases, catalogues);
  const std::string note = encoding_note(options, plan);
  if (!plan.errors.empty()) {
    report_errors(plan, note, file, streams);
    return kFailed;
  }
  std::string report = note.empty() ? "" : note + "\n";
  for (const ImportChange& change : plan.changes) report += change_line(change, bases, catalogues[options.names]) + "\n";
  // The game keeps stores over capacity: a warning, and the counts written all the same.
  auto warn_over_capacity = [&] {
    for (const std::string& line : over_capacity_lines(bases, plan.changes)) streams.error_line("kistwart: " + line);
  };
  if (plan.changes.empty() || options.dry_run) {
    report += plan.changes.empty() ? "no count differs: nothing written\n" : "nothing written (dry run)\n";
    streams.write_output(report);
    warn_over_capacity();
    return kDone;
  }
  report += write_import(options, file, as_read, record_changes(bases, plan.changes));
  // Written: nothing that fails now changes that, and the exit code says so.
  try {
    file.close();
    streams.write_output(report);
  } catch (const RuntimeError& error) {
    streams.error_line(failure_line(error));
  }
  warn_over_capacity();
  return kDone;
}

}  // namespace

int run_command(const Options& options, CommandStreams& streams) {
  try {
    DataStream stream(item_entries());
    const Catalogues catalogues = load_catalogues(options, stream);
    switch (options.command) {
      case Command::kList: return list_savegames(options, streams);
      case Command::kExport: return export_savegame(options, catalogues, streams);
      case Command::kImport: return import_savegame(options, catalogues, streams);
      case Command::kEdit: break;
    }
    return kDone;
  } catch (const UsageError& error) {
    streams.error_line(error.line());
    return kBadUse;
  } catch (const RuntimeError& error) {
    streams.error_line(failure_line(error));
    return kFailed;
  }
}

}  // namespace kistwart
