#pragma once
// Keeping the user's work: a step to another base or a leave that would drop the shown base's
// changes asks once first, and those changes can be undone, redone and looked at. SAVE Base keeps
// the file as it was read before the run's first write, and writes into the file at the path,
// asking first where it would write over another program's work.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string_view>

#include "app/editor/program_state.h"
#include "screen/status_line.h"

namespace kistwart {

// How the status line names a step or a leave: "Next Base", "QUIT/EXIT", "Escape", "jump".
std::string_view leave_words(Leave action);

// Whether a step or a leave may drop the shown base's changes now: yes where nothing would be
// lost, where asking is off, and when it comes again right after it asked (by any of its ways);
// else it asks on the status line, and the action does nothing. A held button's repeats are not
// "again": they keep the question as it is.
bool may_drop_changes(ProgramState& state, Leave action, bool repeat);

// Start-up, once the base file is open: its bytes as read, for the backup before the first write.
// Nothing is read, and no backup made, with --no-backup.
void keep_file_as_read(ProgramState& state);

// SAVE Base by any of its ways: the shown base into the file the path names now (reopened where
// another program replaced it), after the backup where one is due. It asks first, and writes
// nothing, where the record there is no longer what was read or saved, where the file is gone,
// and where the backup cannot be made; the same SAVE again writes. With --no-ask it asks nothing:
// a backup that cannot be made is then told, and the base saved without one. A held button's
// repeats are not "again". "saved" stands on the status line only once the record was written,
// synced and read back: a failed write throws.
void save_base(ProgramState& state, bool repeat);

// Before a step reads a base: a file that replaced the one opened is opened in its place. False,
// with a note that says so, where the path names no file: the step then does nothing, and the
// shown base stays as it is, changes and all.
bool follow_path(ProgramState& state, int base_number);

// The status line while a question stands.
StatusLine question_line(const ProgramState& state);

// One input that acts: the last action's note goes, and so does its question, unless this one
// asks (again). Returns what `act` returns: false when it leaves.
bool as_action(ProgramState& state, const std::function<bool()>& act);

// The user changed a count from `before` to what it is now: a change to undo. `press` tells the
// presses apart, so that a press and its repeats are one change; 0 for a key.
void count_changed(ProgramState& state, int item, std::int16_t before, std::size_t press = 0);

// The last change of the shown base taken back, or made again; the status line says which.
void undo_change(ProgramState& state);
void redo_change(ProgramState& state);

// The overlay of every count that differs from the file; the caller's input closes it.
void show_changes(ProgramState& state);

}  // namespace kistwart
