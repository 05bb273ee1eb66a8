#pragma once
// The overlays over the stores screen: the help of every key and click, and the counts that
// differ from the file. The first input after one only closes it.

namespace kistwart {

struct ProgramState;

void show_help(ProgramState& state);
// Against what the file at the path holds now: that is what SAVE Base would change.
void show_changes(ProgramState& state);
// In the overview, F3 or d: every changed base's counts against the file as read or last saved,
// until any key or click; the caller draws again what it covered.
void show_changes_of_bases(ProgramState& state);
// The screen comes back as it was under the overlay.
void close_overlay(ProgramState& state);

}  // namespace kistwart
