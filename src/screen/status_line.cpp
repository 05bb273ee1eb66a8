#include "screen/status_line.h"

#include <algorithm>
#include <array>
#include <ctime>
#include <utility>

#include "screen/colours.h"
#include "screen/stores_layout.h"

namespace kistwart {
namespace {

constexpr std::string_view kHelpHint = "F1 keys ";


// A question in the warning colours: what it is about, then its key, which is never cut; with the
// help's key where the row has room for both.
StatusLine question(std::string about, std::string key, std::string_view file = {}) {
  return {.said = about + ": " + key, .warning = true, .help_hint = true, .kept = ": " + key, .file = std::string(file)};
}

// The file's name from its last folder on: "GAME_1/BASE.DAT" of "/home/a/ufo/GAME_1/BASE.DAT".
std::string last_folder_on(std::string_view file) {
  const auto name = file.find_last_of('/');
  if (name == std::string_view::npos || name == 0) return std::string(file);
  const auto folder = file.find_last_of('/', name - 1);
  return std::string(folder == std::string_view::npos ? file : file.substr(folder + 1));
}

}  // namespace

std::string clock_text(std::time_t when) {
  std::array<char, 16> text{};
  const std::tm* local = std::localtime(&when);
  if (local == nullptr || std::strftime(text.data(), text.size(), "%H:%M:%S", local) == 0) return "--:--:--";
  return text.data();
}

std::string base_state(const BaseRecord& record, const StoredBase& stored) {
  if (record.empty_slot()) return "empty slot: Escape leaves";
  if (stored.differs(record)) return "changed, not saved";
  if (auto when = stored.saved_at()) return "saved " + clock_text(*when);
  return "unchanged";
}

StatusLine stores_status(std::string_view file, int base, const BaseRecord& record, const StoredBase& stored,
                         std::string_view note, std::string_view saved_with) {
  const std::string where = note.empty()
                                ? std::string(file) + "   base " + std::to_string(base) + " of " + std::to_string(kBaseCount)
                                : std::string(note);
  std::string state = base_state(record, stored);
  if (!saved_with.empty() && state.starts_with("saved")) state += ", " + std::string(saved_with);
  StatusLine line{.said = where + "   " + state,
                  .help_hint = !record.empty_slot(),
                  .kept = state,
                  .file = note.empty() ? std::string(file) : std::string()};
  // A note with no room for the state beside it stands alone; the next action brings the state back.
  if (!note.empty() && 1 + line.said.size() > static_cast<std::size_t>(TextConsole::kColumns)) {
    line.said = note;
    line.kept.clear();
  }
  return line;
}

StatusLine question_status(int base, std::string_view action) {
  return question("base " + std::to_string(base) + " changed",
                  "SAVE Base first, or " + std::string(action) + " again to drop it");
}

StatusLine drop_question_status(std::span<const int> bases, std::string_view action) {
  std::string about = bases.size() == 1 ? "base " : "bases ";
  for (std::size_t i = 0; i < bases.size(); ++i) about += (i > 0 ? ", " : "") + std::to_string(bases[i]);
  const bool one = bases.size() == 1;
  return question(about + " changed", std::string("F2 saves ") + (one ? "it" : "them") + ", " + std::string(action) +
                                          " again drops " + (one ? "it" : "them"));
}

StatusLine changed_file_status(std::string_view file, int base) {
  // No "was" before "changed": the row has room for the question without it only.
  return question(std::string(file) + " changed by another program",
                  "SAVE again to write base " + std::to_string(base) + " over it", file);
}

StatusLine deleted_file_status(std::string_view file) {
  return question(std::string(file) + " was deleted", "SAVE again to write it anew", file);
}

StatusLine no_backup_status(std::string_view why) { return question(std::string(why), "SAVE again to save without one"); }

StatusLine closing_status(bool taking_input) {
  StatusLine line;
  if (taking_input) line.said = "Escape or a left click ends";
  return line;
}

std::string fitted(std::string_view words, std::string_view kept, std::size_t width) {
  constexpr std::string_view kCut = "...";
  std::string text(words);
  if (words.size() + kept.size() > width) {
    const std::size_t cut_to = width > kept.size() + kCut.size() ? width - kept.size() - kCut.size() : 0;
    text = std::string(words.substr(0, cut_to)) + std::string(kCut);
  }
  text += kept;
  text.resize(std::min(text.size(), width));
  return text;
}

std::string status_text(const StatusLine& line) {
  constexpr auto kWidth = static_cast<std::size_t>(TextConsole::kColumns);
  std::string said = line.said;
  bool hint = line.help_hint;
  const auto room = [&hint] { return kWidth - 1 - (hint ? kHelpHint.size() : 0); };
  if (said.size() > room()) hint = false;
  if (said.size() > room() && !line.file.empty()) {
    if (const auto at = said.find(line.file); at != std::string::npos) said.replace(at, line.file.size(), last_folder_on(line.file));
  }
  const std::size_t kept = said.ends_with(line.kept) ? line.kept.size() : 0;
  std::string text = " " + fitted(std::string_view(said).substr(0, said.size() - kept),
                                  std::string_view(said).substr(said.size() - kept), room());
  text.resize(kWidth - (hint ? kHelpHint.size() : 0), ' ');
  if (hint) text += kHelpHint;
  return text;
}

void draw_status_line(TextConsole& console, const StatusLine& line) {
  const int row = console.row();
  const int column = console.column();
  const int foreground = console.foreground();
  const int background = console.background();
  colours::use(console, line.warning ? colours::kWarning : colours::kStatus);
  console.locate(layout::kStatusRow, 1);
  // All 80 columns without a line end: on the last row, a line end would scroll the screen.
  console.print(status_text(line));
  console.color(foreground, background);
  // A saved column past the last one names no cell, so it is not passed to locate.
  if (column <= TextConsole::kColumns) console.locate(row, column);
}

}  // namespace kistwart
