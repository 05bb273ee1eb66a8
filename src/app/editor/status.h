#pragma once
// What the stores screen's status line says: a question while one stands, else the file, the
// base, its state and what the last action has to tell.

#include "app/editor/program_state.h"
#include "screen/status_line.h"

namespace kistwart {

StatusLine status_of(const ProgramState& state);

}  // namespace kistwart
