#include "app/invocation/options.h"

#include "app/invocation/command_line.h"
#include "platform/error.h"
#include "platform/path_check.h"
#include "platform/platform.h"
#include "savegame/savegame_lookup.h"

namespace kistwart {
namespace {

constexpr std::string_view kNamesOption = "--names";
constexpr std::string_view kSeparatorOption = "--csv-separator";
constexpr std::string_view kSeparatorWanted = "\",\", \";\" or tab";
// The console fonts' heights, from the smallest raster font to the largest size offered.
constexpr std::pair<int, int> kFontHeights = {5, 72};

// The options that take no argument, and what each turns on.
constexpr struct {
  std::string_view name;
  bool Options::*field;
} kSwitches[] = {
    {"--no-ask", &Options::no_ask},
    {"--no-backup", &Options::no_backup},
    {"--dry-run", &Options::dry_run},
};

std::vector<std::string_view> blank_separated(std::string_view text) {
  std::vector<std::string_view> words;
  for (std::size_t at = 0;;) {
    const std::size_t start = text.find_first_not_of(" \t", at);
    if (start == std::string_view::npos) return words;
    const std::size_t end = text.find_first_of(" \t", start);
    words.push_back(text.substr(start, end - start));
    if (end == std::string_view::npos) return words;
    at = end;
  }
}

std::string_view command_name(Command command) {
  switch (command) {
    case Command::kEdit: return "";
    case Command::kList: return "--list";
    case Command::kExport: return "--export";
    case Command::kImport: return "--import";
  }
  return "";
}

// Reads the options of one source, KISTWART's words or the command line's.
class OptionReader {
 public:
  OptionReader(std::vector<std::string_view> words, std::string_view source)
      : words_(std::move(words)), source_(source) {}

  bool done() const { return at_ >= words_.size(); }
  std::string_view next() const { return words_[at_]; }
  // The next word, passed over: an argument that is no option.
  std::string_view take() { return words_[at_++]; }

  // The next word as an option into `options`; false, with nothing taken, where it is none.
  bool read(Options& options) {
    const std::string_view word = next();
    for (const auto& option : kSwitches) {
      if (word != option.name) continue;
      ++at_;
      options.*option.field = true;
      return true;
    }
    if (word == kNamesOption || word.starts_with("--names=")) {
      ++at_;
      set_names(options, word == kNamesOption ? argument(word, "de, en or a names file")
                                              : word.substr(kNamesOption.size() + 1));
    } else if (word == kSeparatorOption || word.starts_with("--csv-separator=")) {
      ++at_;
      options.csv_separator = separator(word == kSeparatorOption ? argument(word, kSeparatorWanted)
                                                                 : word.substr(kSeparatorOption.size() + 1));
    } else if (word == "-C") {
      ++at_;
      // As make and git do: each -C from the directory of the one before.
      options.directory = in_directory(options, std::string(argument(word, "a directory")));
    } else if (word == "--font-height") {
      ++at_;
      const std::string_view pixels = argument(word, "a height in pixels");
      const bool digits = pixels.find_first_not_of("0123456789") == std::string_view::npos && pixels.size() <= 2;
      options.font_height = digits ? std::stoi(std::string(pixels)) : 0;
      if (options.font_height < kFontHeights.first || options.font_height > kFontHeights.second) {
        fail("--font-height: no height \"" + std::string(pixels) + "\": heights are " +
             std::to_string(kFontHeights.first) + " to " + std::to_string(kFontHeights.second) + " pixels");
      }
    } else if (word == "--list") {
      ++at_;
      set_command(options, Command::kList);
    } else if (word == "--export" || word == "--import") {
      ++at_;
      const bool import = word == "--import";
      set_command(options, import ? Command::kImport : Command::kExport);
      options.savegame = savegame(word, argument(word, import ? "a savegame number and a file (- for standard input)"
                                                               : "a savegame number"));
      if (import) {
        options.csv_file = std::string(argument(word, "a file after the savegame number (- for standard input)"));
      }
    } else if (options.command == Command::kExport && options.csv_file.empty() &&
               (word == "-" || !word.starts_with('-'))) {
      // --export's file: the first argument after it that is no option.
      ++at_;
      options.csv_file = std::string(word);
    } else {
      return false;
    }
    return true;
  }

  [[noreturn]] void fail(const std::string& what) const {
    throw UsageError("kistwart: " + std::string(source_) + without_controls(what));
  }

 private:
  std::string_view argument(std::string_view option, std::string_view wanted) {
    if (done() || next().empty()) fail(std::string(option) + " needs " + std::string(wanted));
    return words_[at_++];
  }

  void set_names(Options& options, std::string_view value) {
    if (value.empty()) fail("--names needs de, en or a names file");
    options.names_file.clear();
    if (same_ignoring_case(value, "de")) {
      options.names = Catalogue::kGerman;
    } else if (same_ignoring_case(value, "en")) {
      options.names = Catalogue::kEnglish;
    } else {
      options.names = Catalogue::kNamesFile;
      options.names_file = std::string(value);
    }
  }

  // A comma, a semicolon, or a tab as typed (in quotes) or named.
  char separator(std::string_view value) const {
    if (value == "," || value == ";" || value == "\t") return value[0];
    if (same_ignoring_case(value, "tab") || value == "\\t") return '\t';
    fail("--csv-separator takes " + std::string(kSeparatorWanted) + ", not \"" + std::string(value) + "\"");
  }

  void set_command(Options& options, Command command) const {
    if (options.command != Command::kEdit) {
      fail(std::string(command_name(options.command)) + " and " + std::string(command_name(command)) +
           " do not go together");
    }
    options.command = command;
  }

  int savegame(std::string_view option, std::string_view number) const {
    int value = 0;
    const bool digits = number.find_first_not_of("0123456789") == std::string_view::npos && number.size() <= 3;
    if (digits) {
      for (char c : number) value = value * 10 + (c - '0');
    }
    if (!is_savegame(value)) {
      fail(std::string(option) + ": no savegame \"" + std::string(number) + "\": savegames are " +
           std::to_string(kFirstSavegame) + " to " + std::to_string(kLastSavegame));
    }
    return value;
  }

  std::vector<std::string_view> words_;
  std::string_view source_;
  std::size_t at_ = 0;
};

}  // namespace

Invocation read_invocation(std::string_view environment, std::span<const char* const> arguments) {
  Invocation invocation;
  Options& options = invocation.options;

  OptionReader preset(blank_separated(environment), "KISTWART: ");
  while (!preset.done()) {
    if (!preset.read(options)) preset.fail("unknown option " + std::string(preset.next()));
  }

  // The options anywhere, as getopt permutes them: the other words keep their order, and all
  // after "--" are arguments.
  std::vector<std::string>& rest = invocation.arguments;
  OptionReader given(std::vector<std::string_view>(arguments.begin(), arguments.end()), "");
  while (!given.done()) {
    if (given.next() == "--") {
      given.take();
      while (!given.done()) rest.emplace_back(given.take());
    } else if (!given.read(options)) {
      rest.emplace_back(given.take());
    }
  }

  if (options.dry_run && options.command != Command::kImport) given.fail("--dry-run goes with --import only");
  if (options.command != Command::kEdit && !rest.empty()) {
    std::vector<const char*> words;
    for (const std::string& word : rest) words.push_back(word.c_str());
    const std::string text = argument_text(command_tail(words));
    if (!is_help_request(text) && !is_version_request(text)) {
      given.fail(std::string(command_name(options.command)) + " takes no other argument: " + rest.front());
    }
  }
  return invocation;
}

void check_directory(const Options& options) {
  const std::string why = why_not_a_directory(options.directory);
  if (!why.empty()) throw UsageError("kistwart: -C " + without_controls(options.directory) + ": " + why);
}

std::string in_directory(const Options& options, const std::string& path) {
  const bool absolute = path.starts_with('/') || path.starts_with('\\') || (path.size() >= 2 && path[1] == ':');
  if (absolute || options.directory == ".") return path;
  return options.directory + "/" + path;
}

}  // namespace kistwart
