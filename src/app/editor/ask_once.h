#pragma once
// Nothing dropped unasked: a step to another base or a leave that would drop the shown base's
// changes asks once first, on the status line; the same action again carries it out.

#include <chrono>
#include <functional>
#include <string_view>

#include "app/editor/action.h"
#include "app/editor/program_state.h"

namespace kistwart {

// How the status line names a step or a leave: "Next Base", "QUIT/EXIT", "Escape", "jump".
std::string_view leave_words(Leave action);

// How long a question stands before the same action, by a new press, answers it: longer than the
// first repeats of a held key or button take, shorter than a deliberate second press.
inline constexpr std::chrono::milliseconds kAgainAfter{300};
// The pause in a key's arrivals that makes its next one a new press: a held key repeats faster.
inline constexpr std::chrono::milliseconds kNewKeyPressAfter{150};

// Whether a step or a leave may drop the shown base's changes now: yes where nothing would be
// lost, where asking is off, and when it comes again, by a new press, after it asked (by any of
// its ways; Escape and QUIT/EXIT are one leave); else it asks on the status line, and the action
// does nothing. The repeats of a held key or button are not "again": they keep the question up.
bool may_drop_changes(ProgramState& state, Leave action, const InputTiming& timing);

// The action answers `question`, standing: it comes by a new press, kAgainAfter or later.
bool again(const ProgramState& state, Question question, const InputTiming& timing);

// The status line asks `question`; the action that asked keeps it standing, shown since it was
// first asked.
void ask(ProgramState& state, Question question);

// One input that acts: the last action's note goes, and so does its question, unless this one
// asks (again). Returns what `act` returns: false when it leaves.
bool as_action(ProgramState& state, const std::function<bool()>& act);

}  // namespace kistwart
