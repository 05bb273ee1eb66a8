#pragma once
// The only code that changes the counts: clicks, keys, typing, moves, undo and redo, and the range
// every drawn count is kept within, all come here. The stores screen changes the shown base; the
// overview also the other bases it holds while it is open.

#include <cstddef>
#include <vector>

namespace kistwart {

struct ProgramState;
struct BaseRecord;

// The base `base_number` as the editor holds it: the shown base, or, while the overview is open,
// another one of the file.
BaseRecord& held_base(ProgramState& state, int base_number);

// The record the file holds of a base held, as read or last saved.
BaseRecord file_record(const ProgramState& state, int base_number);

// The bases held whose counts differ from what the file held when read or last saved, but `kept`.
std::vector<int> changed_bases(const ProgramState& state, int kept = 0);

// The shown base's count of `item` by `by` (within 0-255), a change to undo. `press` tells the
// presses apart, so that a press and its repeats are one change; 0 for a key.
void change_count(ProgramState& state, int item, int by, std::size_t press = 0);

// A typed value (larger than 255 is 255) as the shown base's count of `item`, a change to undo.
void set_count(ProgramState& state, int item, int value);

// The same for any base held, one change each.
void change_base_count(ProgramState& state, int base_number, int item, int by);
void set_base_count(ProgramState& state, int base_number, int item, int value);

// Up to `units` of `item` from base `from` to base `to`, as many as the one holds and the other
// takes within 0-255, one change to undo. How many moved.
int move_units(ProgramState& state, int item, int from, int to, int units);

// After a drawing: every count shown is kept within 0-255, also one that came so from the file;
// shown once as read, it then holds its nearest limit (no change to undo: the file held it so).
void keep_shown_counts_in_range(ProgramState& state);

// The last change taken back, or made again, whichever bases it changed; the status line says
// which.
void undo_change(ProgramState& state);
void redo_change(ProgramState& state);

}  // namespace kistwart
