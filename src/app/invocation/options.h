#pragma once
// The options, from the environment variable KISTWART first and then anywhere on the command
// line, gathered in one value.

#include <array>
#include <exception>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "savegame/catalogues.h"

namespace kistwart {

// What the run does: the editor, or one of the commands that need no terminal.
enum class Command { kEdit, kList, kExport, kImport };

struct Options {
  Catalogue names = Catalogue::kGerman;  // the names the stores list shows and the commands write
  std::string names_file;                // --names FILE, with Catalogue::kNamesFile
  bool no_ask = false;                   // --no-ask
  bool no_backup = false;                // --no-backup: no BASE.BAK before the first write
  bool dry_run = false;                  // --import shows its changes and writes nothing
  std::string directory = ".";           // -C (each from the one before): where GAME_<n> is looked for, and files are named from
  int font_height = 0;                   // --font-height: the console font asked for, in pixels; 0 keeps it
  Command command = Command::kEdit;
  int savegame = 0;                      // of --export and --import
  std::string csv_file;                  // --export's ("" or "-": standard output), --import's ("-": standard input)
  char csv_separator = ',';              // --csv-separator: what --export puts between fields
};

// A use of the options that cannot work. Its line is the whole message: "kistwart: ...".
class UsageError : public std::exception {
 public:
  explicit UsageError(std::string line) : line_(std::move(line)) {}
  const std::string& line() const { return line_; }
  const char* what() const noexcept override { return line_.c_str(); }

 private:
  std::string line_;
};

struct Invocation {
  Options options;
  std::vector<std::string> arguments;  // the words that are no options: the savegame number, a help request
};

// KISTWART's words (split at blanks, every one an option), then the command line's options
// wherever they stand, as getopt permutes them, up to "--"; the other words, and all after "--",
// keep their order and their old meaning. --export's file is the first word after it that is no
// option. Throws UsageError for an unknown option in KISTWART, a missing or bad option argument,
// two commands, --dry-run without --import, or a command with any other argument than a help or
// version request.
Invocation read_invocation(std::string_view environment, std::span<const char* const> arguments);

// The options and commands in a few lines, for the help text of the command line. Keep it with
// the options read_invocation takes.
inline constexpr std::array<std::string_view, 11> kOptionSummary = {{
    "Options, before or after the number (also in KISTWART; -- ends them):",
    "  --names de|en|FILE   item names: German, English or a names file's",
    "  -C DIR               run in DIR (a second -C is found from the first)",
    "  --no-ask             ask nothing: a step or a leave drops changes at once",
    "  --no-backup          no BASE.BAK (the file as it was) before the first write",
    "  --font-height N      in the Windows console: a font N pixels high",
    "Commands for scripts, which need no terminal (and --version, --help):",
    "  --list               every savegame here, with its bases",
    "  --export N [FILE]    savegame N's stores as CSV",
    "  --csv-separator ';'  with --export: ; or tab between fields instead of ,",
    "  --import N FILE      a CSV's counts written back (--dry-run: only shown)",
}};

// UsageError unless -C names a directory.
void check_directory(const Options& options);

// A path the user gave, read from the -C directory as make and git do.
std::string in_directory(const Options& options, const std::string& path);

}  // namespace kistwart
