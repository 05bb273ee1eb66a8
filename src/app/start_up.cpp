#include "app/start_up.h"

#include <algorithm>
#include <span>

#include "app/invocation/command_line.h"
#include "app/editor/saving.h"
#include "app/editor/key_map.h"
#include "app/editor/item_names_shown.h"
#include "app/invocation/catalogues_loaded.h"
#include "app/invocation/options.h"
#include "app/number/number_reader.h"
#include "platform/display/window_size.h"
#include "screen/colours.h"
#include "screen/stores_layout.h"

namespace kistwart {
namespace {

// The help text's first fourteen lines; the contact line ends it.
constexpr std::string_view kHelpText[] = {
    "",
    "How to Use:",
    "",
    "1. Go to your UFO Directory, the one that holds GAME_1 to GAME_10",
    "",
    "2. Start kistwart with the Savegame Number",
    "",
    "Example:   kistwart 1",
    "           kistwart 2 --names en",
    "",
    "Remember: use SAVE Base! A step or a leave with changes asks first.",
    "",
    "Keep on hunting.....",
    "",
};

constexpr std::string_view kUnknownSavegame[] = {
    "",
    "Unknown Savegame Number!",
    "",
    "Valid Numbers are:  1   2    3   4    5   6   7   8   9    10",
};

// The commands for scripts and the options, after the keys.
constexpr std::string_view kNoMouseDriver = "Mouse Driver not found! ;-(";
constexpr std::string_view kCloseWindow = "Press any key to close this window";

template <std::size_t N>
void print_lines(TextConsole& console, const std::string_view (&lines)[N]) {
  for (std::string_view line : lines) console.print(line, Ending::kLine);
}

// A few lines after an empty one.
void print_summary(TextConsole& console, std::span<const std::string_view> lines) {
  console.print("", Ending::kLine);
  for (std::string_view line : lines) console.print(line, Ending::kLine);
}

// The help text, then the options and commands, and the keys and clicks of the stores screen.
void print_help(TextConsole& console) {
  print_lines(console, kHelpText);
  console.print(contact_line(), Ending::kLine);
  print_summary(console, kOptionSummary);
  console.print("", Ending::kLine);
  for (const std::string& line : key_summary_lines()) console.print(line, Ending::kLine);
}

// A console made for the program alone (a double-click) goes away with it: the help stays until
// a key says it was read.
void keep_shown(Platform& platform) {
  TextConsole& console = platform.console();
  console.print("", Ending::kLine);
  console.print(kCloseWindow, Ending::kLine);
  platform.keys().clear();
  while (!platform.key_poll()) platform.wait_for_wake(Wake::kOnPressOrKey);
}

// A text printed and all of it taken by standard output ends start-up well; one cut short (a full
// disk, a closed pipe) fails, as cat does, saying why.
StartUp written(Platform& platform, std::string_view what) {
  Backend& backend = platform.backend();
  backend.flush();
  const std::string why = backend.output_failure();
  if (why.empty()) return StartUp::kEnded;
  backend.error_line("kistwart: cannot write " + std::string(what) + ": " + why);
  return StartUp::kFailed;
}

// The refusal stays on standard output; standard error says why, and carries the refusal too
// where standard output is not a terminal, so that the user sees it: once, where both go to one
// file or pipe.
void explain_no_mouse(Platform& platform) {
  Backend& backend = platform.backend();
  const NoMouse why = backend.no_mouse();
  if (why == NoMouse::kNone) return;
  backend.flush();
  if (why == NoMouse::kOutputNotTerminal && !backend.error_output_is_output()) backend.error_line(kNoMouseDriver);
  backend.error_line("kistwart: no mouse: " + std::string(describe(why)));
}

float savegame_number(std::string_view argument) {
  try {
    return read_number(argument);
  } catch (const RuntimeError& error) {
    const bool overflow = error.code() == ErrorCode::kOverflow;
    throw RuntimeError(error.code(), "cannot read the savegame number \"" + std::string(argument) + "\": " +
                                         (overflow ? "it is too large" : "its type mark does not fit it"));
  }
}

}  // namespace

std::string small_window_notice(int rows, int columns, const std::optional<QuestionWords>& question) {
  const std::string full = window_size_text(TextConsole::kRows, TextConsole::kColumns);
  if (!question) return "window " + window_size_text(rows, columns) + ": make it at least " + full + " (Escape leaves)";
  const auto width = static_cast<std::size_t>(std::clamp(columns, 0, TextConsole::kColumns));
  const std::string key = ": " + question->key;
  const std::string window = "; window " + window_size_text(rows, columns) + ", make it " + full;
  // The window's size goes first, then words of the question: never its key.
  if (question->about.size() + key.size() + window.size() <= width) return question->about + key + window;
  return fitted(question->about, key, width);
}

StartUp start_up(ProgramState& state, std::string_view tail) {
  Platform& platform = state.platform;
  TextConsole& console = platform.console();
  platform.mouse.init();
  platform.mouse.confine(layout::kPointerRange);

  const std::string argument = argument_text(tail);
  if (is_help_request(argument)) {
    print_help(console);
    if (platform.backend().console_of_its_own()) keep_shown(platform);
    return written(platform, "the help text");
  }
  if (is_version_request(argument)) {
    console.print(version_line(), Ending::kLine);
    return written(platform, "the version");
  }
  if (!platform.mouse.present()) {
    console.print(kNoMouseDriver, Ending::kLine);
    explain_no_mouse(platform);
    return StartUp::kNoMouse;
  }
  // A terminal the program could not give back safely is refused as one without a mouse is.
  if (const std::string why = platform.backend().refusal(); !why.empty()) {
    platform.backend().error_line("kistwart: " + why);
    return StartUp::kFailed;
  }
  state.savegame = savegame_number(argument);
  if (!is_savegame_number(state.savegame)) {
    print_lines(console, kUnknownSavegame);
    return StartUp::kUnknownSavegame;
  }

  state.catalogues = load_catalogues(state.options, state.stream);
  show_catalogue(state, state.options.names);
  // The system's own way out, where it has one, on a line of its own below: "or pick a smaller
  // font" goes on from "make it at least 80x50".
  platform.set_screen_size([&state, hint = platform.backend().small_window_hint()](int rows, int columns) {
    const std::string notice = small_window_notice(rows, columns, standing_question(state));
    return hint.empty() ? notice : notice + "\n" + hint;
  });
  colours::use(console, colours::kList);
  console.cls();

  state.file = BaseFile::open(static_cast<int>(state.savegame), state.game_directory);
  // One kistwart writes a savegame at a time: an import refuses while this one holds the lock.
  state.file->try_lock();
  state.file->remove_leftovers();
  state.base_number = 1;
  state.item_under_pointer = 0;
  state.first_shown = 0;
  state.file->read(1, state.base);
  state.stored.read(state.base);
  // After base 1, so that a file that cannot be read fails at its first read, with that read's
  // report.
  keep_file_as_read(state);
  // The pointer starts on the mark: one highlight, where keys and clicks act alike.
  state.mark = 0;
  platform.mouse.move_pointer(layout::kPointerStart.row, layout::kPointerStart.column);
  return StartUp::kEditing;
}

}  // namespace kistwart
