#pragma once
// Keeping the user's work: a step to another base or a leave that would drop the shown base's
// changes asks once first, and those changes can be undone, redone and looked at.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string_view>

#include "app/program_state.h"

namespace kistwart {

// How the status line names a step or a leave: "Next Base", "QUIT/EXIT", "Escape", "jump".
std::string_view leave_words(Leave action);

// Whether a step or a leave may drop the shown base's changes now: yes where nothing would be
// lost, where asking is off, and when it comes again right after it asked (by any of its ways);
// else it asks on the status line, and the action does nothing. A held button's repeats are not
// "again": they keep the question as it is.
bool may_drop_changes(ProgramState& state, Leave action, bool repeat);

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
