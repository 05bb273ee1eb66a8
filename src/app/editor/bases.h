#pragma once
// Stepping between the bases of the file: each base is read from the file the path names now.

namespace kistwart {

struct ProgramState;

// Prev Base: the base before, or base 1 read again.
void previous_base(ProgramState& state);
// Next Base: the base after, or the same one read again at base 8 and before an empty slot.
void next_base(ProgramState& state);

// Base `base_number` read from the file the path names now and shown, as a step shows it: its
// changes since it was read are none. False, with a note, where that file is gone.
bool show_base(ProgramState& state, int base_number);

}  // namespace kistwart
