#pragma once
// The status line on the screen's free last row: on the stores screen the file, the base,
// whether the base on the screen is as the file holds it, and where help is; on the closing screen
// how to leave. It names only what works where it is shown.

#include <ctime>
#include <span>
#include <string>
#include <string_view>

#include "platform/display/text_console.h"
#include "savegame/base_file.h"
#include "savegame/stored_base.h"

namespace kistwart {

// What the line says from its left end, in its own colours or the warning ones, and whether it
// names the help's key at its right end.
struct StatusLine {
  std::string said;
  bool warning = false;
  bool help_hint = false;
  // The end of `said` that is never cut: the base's state, a question's key ("SAVE again to ...").
  std::string kept;
  // The savegame's file as `said` names it: the first to be shortened, to its last folder.
  std::string file;
};

// A time of day as the line tells it, local: "17:02:36".
std::string clock_text(std::time_t when);

// The state part of the stores screen's line: "empty slot: Escape leaves", "changed, not saved",
// "saved HH:MM:SS" (local time) or "unchanged".
std::string base_state(const BaseRecord& record, const StoredBase& stored);

// The stores screen's line: "GAME_1/BASE.DAT   base 1 of 8   changed, not saved", and "F1 keys"
// where the keys work, on a base (an empty slot takes only Escape). What the last action has to
// tell ("undone: Lasergewehr 12 -> 8") stands before the state instead of the file and the base,
// or alone where the row has no room for the state beside it.
// What the save shown made besides ("backup BASE.BAK") follows its "saved HH:MM:SS".
StatusLine stores_status(std::string_view file, int base, const BaseRecord& record, const StoredBase& stored,
                         std::string_view note = {}, std::string_view saved_with = {});

// The question before a step or a leave drops a base's changes, in the warning colours: "base 1
// changed: SAVE Base first, or Next Base again to drop it".
StatusLine question_status(int base, std::string_view action);

// The question before leaving the overview, or jumping from it, drops other bases' changes:
// "bases 2, 3 changed: F2 saves them, Escape again drops them".
StatusLine drop_question_status(std::span<const int> bases, std::string_view action);

// The questions of a SAVE Base that waits to be asked again, in the warning colours; "F1 keys"
// only where the question leaves room for it: "GAME_1/BASE.DAT changed by another program: SAVE
// again to write base 1 over it", "GAME_1/BASE.DAT was deleted: SAVE again to write it anew", and
// after a failed backup "cannot write BASE.BAK: Permission denied: SAVE again to save without one".
StatusLine changed_file_status(std::string_view file, int base);
StatusLine deleted_file_status(std::string_view file);
StatusLine no_backup_status(std::string_view why);

// The closing screen's line: blank during its pause, which takes no input; then how to leave.
StatusLine closing_status(bool taking_input);

// The whole line, 80 columns: " GAME_1/BASE.DAT   base 1 of 8   changed, not saved ...  F1 keys ".
// Where it has no room for everything, "F1 keys" goes first, then the file's name is shortened to
// its last folder, then the words before what is kept are cut: it never runs past column 80.
std::string status_text(const StatusLine& line);

// `words` then `kept` in `width` columns at most: the words cut at their end where both do not
// fit, marked "...", the kept part whole where it fits at all.
std::string fitted(std::string_view words, std::string_view kept, std::size_t width);

// Draws the line on its row in its colours; the cursor and colours stay as they were.
void draw_status_line(TextConsole& console, const StatusLine& line);

}  // namespace kistwart
