#pragma once
// The overview's keys and clicks: F4 (and o) on the stores screen opens every base at a glance;
// arrows move its mark, Page Up and Down page it, and Enter on the mark or a click on a count
// shows that base with that item marked. Escape, F4 and o close it.

#include "app/editor/program_state.h"

namespace kistwart {

// Runs the overview until it closes, and gives the stores screen's cells back. A jump to another
// base asks first where the shown base has changes, as a step does. Where the file cannot be read
// the overview does not open, and the status line's note says why.
void show_overview(ProgramState& state);

}  // namespace kistwart
