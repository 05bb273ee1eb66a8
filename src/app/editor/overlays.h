#pragma once
// The overlays over the stores screen: the help of every key and click, and the counts that
// differ from the file. The first input after one only closes it.

namespace kistwart {

struct ProgramState;

void show_help(ProgramState& state);
// Against what the file at the path holds now: that is what SAVE Base would change.
void show_changes(ProgramState& state);
// The screen comes back as it was under the overlay.
void close_overlay(ProgramState& state);

}  // namespace kistwart
