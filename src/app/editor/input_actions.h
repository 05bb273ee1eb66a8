#pragma once
// What an input stands for on the stores screen: a hit test turns a press into an action, the key
// map turns a key into one. Nothing here changes the base.

#include <optional>
#include <vector>

#include "app/editor/action.h"
#include "platform/input/keyboard.h"
#include "screen/stores_layout.h"

namespace kistwart {

struct ProgramState;

// The action of a press at `cell`: a button's on the bar, an arrow's on the list (the left
// button only, as a click), else kPoint. A key bound to nothing asks this with `left` false.
Action action_at(layout::Cell cell, bool left);

// Whether the button held repeats an action where it was pressed: an arrow, a button of the bar.
// A hold anywhere else (a name, an empty cell, over an overlay) needs no timer.
bool held_button_repeats(const ProgramState& state);

// What the input that ended a wait asks for, in order: a key (none for a button, or a motion
// that ends the wait), with the pointer as the wait left it. Empty where it asks for nothing: a
// press below the buttons, a held button's repeat away from its press, a key bound to nothing that
// types no character, Enter and Backspace while nothing is typed.
std::vector<ActionRequest> requests_for(ProgramState& state, const std::optional<KeyArrival>& key);

}  // namespace kistwart
