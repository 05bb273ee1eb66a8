#pragma once
// The options in front of the savegame number, from the environment variable KISTWART first and
// then the command line, gathered in one value.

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
  std::string directory = ".";           // -C: where GAME_<n> is looked for, and files are named from
  int font_height = 0;                   // --font-height: the console font asked for, in pixels; 0 keeps it
  Command command = Command::kEdit;
  int savegame = 0;                      // of --export and --import
  std::string csv_file;                  // --export's ("" or "-": standard output), --import's ("-": standard input)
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
  std::vector<std::string> arguments;  // what follows the options: the savegame number, a help request
};

// KISTWART's words (split at blanks, every one an option), then the command line's options up to
// its first argument that is none; that argument and the rest keep their old meaning. Throws
// UsageError for an unknown option in KISTWART, a missing or bad option argument, two commands,
// --dry-run without --import, or a command followed by anything but a help or version request.
Invocation read_invocation(std::string_view environment, std::span<const char* const> arguments);

// UsageError unless -C names a directory.
void check_directory(const Options& options);

// A path the user gave, read from the -C directory as make and git do.
std::string in_directory(const Options& options, const std::string& path);

}  // namespace kistwart
