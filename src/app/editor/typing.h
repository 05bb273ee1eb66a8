#pragma once
// Typing a new value for the marked count: digits, Backspace, Enter; shown in place until set.

#include <string_view>

#include "app/editor/action.h"

namespace kistwart {

struct ProgramState;

// The value of typed digits, however many: larger than 255 is 255.
int typed_value(std::string_view digits);

// The digits typed, if any, become the marked count: every action but Escape and the typing keys
// does this first, so that a typed value is never lost.
void set_typed_value(ProgramState& state);

// A digit, Backspace or Enter (kType, kTakeBack, kSetTyped) for the marked count.
void type(ProgramState& state, const ActionRequest& request);

bool is_typing(Action action);

// Whether an action would do nothing now: Enter and Backspace while nothing is typed.
bool does_nothing(const ProgramState& state, Action action);

}  // namespace kistwart
