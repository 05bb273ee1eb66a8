#pragma once
// Every action of the stores screen carried out in one place, whatever input asked for it.

#include "app/editor/action.h"
#include "screen/stores_layout.h"

namespace kistwart {

struct ProgramState;

// Carries out the action; false when it leaves the editor. Every action but Escape and the
// typing keys first sets what was typed; one at the pointer first lets the mark follow it, a
// key's own puts the pointer on the mark.
bool carry_out(ProgramState& state, const ActionRequest& request);

// The action of a button of the bar.
Action button_action(layout::ButtonAction button);

}  // namespace kistwart
