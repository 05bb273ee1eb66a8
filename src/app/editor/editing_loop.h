#pragma once
// The editing loop: one pass draws the current base and carries out the button under the pointer,
// then wait_for_input waits for the next input. A key bound on the stores screen does its own action
// instead (keyboard_operation.h); any other key with a character makes a pass as a click does. The
// mark is the item under the pointer while the pointer is on the list; off it, the mark stays.

#include <optional>

#include "app/editor/program_state.h"
#include "platform/input_wait.h"
#include "platform/input/key.h"
#include "screen/status_line.h"
#include "screen/stores_layout.h"

namespace kistwart {

// What a button does; false when QUIT/EXIT leaves the loop. A held button's `repeat` is never
// the second time that a step or a leave with changes takes.
bool carry_out(ProgramState& state, layout::ButtonAction action, bool repeat = false);

// A drawing after a key or a motion: as a pass draws, but no button acts.
void redraw(ProgramState& state);

// One pass that draws: the item under the pointer, the button under it, the header and the list.
// False when QUIT/EXIT leaves the loop.
bool drawing_pass(ProgramState& state, bool repeat = false);

// Base `base_number` read from the file the path names now and shown, as a step shows it: its
// changes since it was read are none. False, with a note, where that file is gone.
bool show_base(ProgramState& state, int base_number);

// What the status line says: a question while one stands, else the base, its state and a note.
StatusLine status_of(const ProgramState& state);

// Runs until Escape or QUIT/EXIT, then closes the base file.
void editing_loop(ProgramState& state);

}  // namespace kistwart
