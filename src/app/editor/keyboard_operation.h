#pragma once
// Keyboard operation of the stores screen: a bound key (key_map.h) moves the mark, changes or
// types the marked count, does a button's action, undoes or redoes a change, or shows the help or
// the changes, from the mark, where the pointer goes too.

#include "app/editor/key_map.h"
#include "app/editor/program_state.h"

namespace kistwart {

// A bound key's action, and the drawing after it; false when it leaves the loop.
bool carry_out(ProgramState& state, KeyAction action, Key key);

// The digits typed, if any, become the marked count (larger than 255 is 255): every action but
// Escape and the typing keys does this first, so that a typed value is never lost.
void set_typed_value(ProgramState& state);

// Whether a bound key would do nothing now: Enter and Backspace while nothing is typed.
bool does_nothing(const ProgramState& state, KeyAction action);

// The first input after an overlay only closes it: the screen comes back as it was.
void close_overlay(ProgramState& state);

}  // namespace kistwart
