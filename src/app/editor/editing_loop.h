#pragma once
// The editing loop: it waits for an input, asks what the input stands for (input_actions.h), has
// that carried out (actions.h), then draws the stores screen and its status line.

#include "app/editor/program_state.h"

namespace kistwart {

// One pass at the pointer, as a press there makes it: the button or arrow under the pointer acts,
// then the stores screen is drawn. A held button's `repeat` never answers a question. False when
// QUIT/EXIT leaves the loop.
bool drawing_pass(ProgramState& state, bool repeat = false);

// Runs until Escape or QUIT/EXIT, then closes the base file.
void editing_loop(ProgramState& state);

}  // namespace kistwart
