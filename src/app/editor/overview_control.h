#pragma once
// The overview's keys and clicks: F4 (and o) on the stores screen opens every base at a glance,
// and edits them all. Its mark is a cell, an item and a base: arrows, Tab and pages move it, a
// click marks a count. +, - and digits change the marked count, < and > move units of it to the
// base beside; F2 saves every changed base in one write; u and Ctrl+R undo and redo across bases.
// Enter, or a click on the marked count, shows that base with that item marked. Escape, F4 and o
// close it; leaving or a jump that would drop other bases' changes asks first.

#include "app/editor/program_state.h"

namespace kistwart {

// Runs the overview until it closes, and gives the stores screen's cells back; the shown base keeps
// the changes made to it, also after a jump to a base that had changes here. Where the file
// cannot be read the overview does not open, and the status line's note says why.
void show_overview(ProgramState& state);

}  // namespace kistwart
