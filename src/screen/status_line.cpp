#include "screen/status_line.h"

#include <array>
#include <ctime>
#include <utility>

#include "screen/colours.h"
#include "screen/stores_layout.h"

namespace kistwart {
namespace {

constexpr std::string_view kHelpHint = "F1 keys ";

std::string clock_time(std::time_t when) {
  std::array<char, 16> text{};
  const std::tm* local = std::localtime(&when);
  if (local == nullptr || std::strftime(text.data(), text.size(), "%H:%M:%S", local) == 0) return "--:--:--";
  return text.data();
}

// Whether the row holds what is said, after its blank, and the help's key where it is wanted.
bool fits(std::string_view said, bool help_hint) {
  return 1 + said.size() + (help_hint ? kHelpHint.size() : 0) <= static_cast<std::size_t>(TextConsole::kColumns);
}

// A question in the warning colours, with the help's key where the row has room for both.
StatusLine question(std::string said) {
  const bool room = fits(said, true);
  return {.said = std::move(said), .warning = true, .help_hint = room};
}

}  // namespace

std::string base_state(const BaseRecord& record, const StoredBase& stored) {
  if (record.empty_slot()) return "empty slot: Escape leaves";
  if (stored.differs(record)) return "changed, not saved";
  if (auto when = stored.saved_at()) return "saved " + clock_time(*when);
  return "unchanged";
}

StatusLine stores_status(std::string_view file, int base, const BaseRecord& record, const StoredBase& stored,
                         std::string_view note, std::string_view saved_with) {
  const std::string where = note.empty()
                                ? std::string(file) + "   base " + std::to_string(base) + " of " + std::to_string(kBaseCount)
                                : std::string(note);
  std::string state = base_state(record, stored);
  if (!saved_with.empty() && state.starts_with("saved")) state += ", " + std::string(saved_with);
  StatusLine line{.said = where + "   " + state, .help_hint = !record.empty_slot()};
  // A note with no room for the state beside it stands alone; the next action brings the state back.
  if (!note.empty() && !fits(line.said, line.help_hint)) {
    line.said = note;
    line.help_hint = line.help_hint && fits(note, true);
  }
  return line;
}

StatusLine question_status(int base, std::string_view action) {
  return question("base " + std::to_string(base) + " changed: SAVE Base first, or " + std::string(action) +
                  " again to drop it");
}

StatusLine changed_file_status(std::string_view file, int base) {
  // No "was" before "changed": the row has room for the question without it only.
  return question(std::string(file) + " changed by another program: SAVE again to write base " +
                  std::to_string(base) + " over it");
}

StatusLine deleted_file_status(std::string_view file) {
  return question(std::string(file) + " was deleted: SAVE again to write it anew");
}

StatusLine no_backup_status(std::string_view why) {
  return question(std::string(why) + ": SAVE again to save without one");
}

StatusLine closing_status(bool taking_input) { return {.said = taking_input ? "Escape or a left click ends" : ""}; }

std::string status_text(const StatusLine& line) {
  constexpr auto kWidth = static_cast<std::size_t>(TextConsole::kColumns);
  const std::size_t hint = line.help_hint ? kHelpHint.size() : 0;
  std::string text = " " + line.said;
  text.resize(kWidth - hint, ' ');
  if (line.help_hint) text += kHelpHint;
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
  if (column <= TextConsole::kColumns) console.locate(row, column);
}

}  // namespace kistwart
