#pragma once
// The mark, the one item keys act on: the item under the pointer while the pointer is on the
// list; a key that moves the mark puts the pointer on it; off the list the mark stays.

#include "app/editor/action.h"

namespace kistwart {

struct ProgramState;

// The mark follows the pointer where it is on the list.
void follow_pointer(ProgramState& state);

// Whether the pointer is on the list over another item than the mark.
bool pointer_left_mark(const ProgramState& state);

// The pointer onto an item's line, where it stood in its own line if it was on the list.
void point_at(ProgramState& state, int item);

// The item a move of the mark (kMarkUp ... kMarkLast) goes to.
int moved_mark(const ProgramState& state, Action action);

// The list shows the items from `start` (0 or 8): the mark keeps its place on the screen.
void show_from(ProgramState& state, int start);

// The list shows `item`, paged to it where it must, marked, with the pointer on its name.
void mark_on_stores_list(ProgramState& state, int item);

}  // namespace kistwart
