#pragma once
// The only code that changes the shown base's counts: clicks, keys, typing, undo and redo, and
// the range every drawn count is kept within, all come here.

#include <cstddef>

namespace kistwart {

struct ProgramState;

// The count of `item` by `by` (within 0-255), a change to undo. `press` tells the presses apart,
// so that a press and its repeats are one change; 0 for a key.
void change_count(ProgramState& state, int item, int by, std::size_t press = 0);

// A typed value (larger than 255 is 255) as the count of `item`, a change to undo.
void set_count(ProgramState& state, int item, int value);

// After a drawing: every count shown is kept within 0-255, also one that came so from the file;
// shown once as read, it then holds its nearest limit (no change to undo: the file held it so).
void keep_shown_counts_in_range(ProgramState& state);

// The last change of the shown base taken back, or made again; the status line says which.
void undo_change(ProgramState& state);
void redo_change(ProgramState& state);

}  // namespace kistwart
