#pragma once
// The stores screen drawn from the program's state: what every action ends with, and what an
// overlay opens over.

#include "app/editor/program_state.h"

namespace kistwart {

// The header, the list from the item shown first with the mark, and what is being typed.
void draw_stores(ProgramState& state);

}  // namespace kistwart
