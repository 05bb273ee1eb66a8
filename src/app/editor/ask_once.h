#pragma once
// Nothing dropped unasked: a step to another base or a leave that would drop the shown base's
// changes asks once first, on the status line; the same action again carries it out.

#include <functional>
#include <string_view>

#include "app/editor/program_state.h"

namespace kistwart {

// How the status line names a step or a leave: "Next Base", "QUIT/EXIT", "Escape", "jump".
std::string_view leave_words(Leave action);

// Whether a step or a leave may drop the shown base's changes now: yes where nothing would be
// lost, where asking is off, and when it comes again right after it asked (by any of its ways);
// else it asks on the status line, and the action does nothing. A held button's repeats are not
// "again": they keep the question as it is.
bool may_drop_changes(ProgramState& state, Leave action, bool repeat);

// The action comes again right after `question` was asked: a held button's repeats never do.
bool again(const ProgramState& state, Question question, bool repeat);

// The status line asks `question`; the action that asked keeps it standing.
void ask(ProgramState& state, Question question);

// One input that acts: the last action's note goes, and so does its question, unless this one
// asks (again). Returns what `act` returns: false when it leaves.
bool as_action(ProgramState& state, const std::function<bool()>& act);

}  // namespace kistwart
