#pragma once
// SAVE Base keeps the file as it was read before the run's first write, and writes into the file
// at the path, asking first where it would write over another program's work.

#include "app/editor/action.h"
#include "app/editor/program_state.h"

namespace kistwart {

// Start-up, once the base file is open: its bytes as read, for the backup before the first write.
// Nothing is read, and no backup made, with --no-backup.
void keep_file_as_read(ProgramState& state);

// SAVE Base by any of its ways: the shown base into the file the path names now (reopened where
// another program replaced it), after the backup where one is due. It asks first, and writes
// nothing, where the record there is no longer what was read or saved, where the file is gone,
// and where the backup cannot be made; the same SAVE again writes. With --no-ask it asks nothing:
// a backup that cannot be made is then told, and the base saved without one. A held button's
// repeats are not "again", and keep what the save they repeat said. "saved" stands on the status line only once the record was written,
// synced and read back: a failed write throws.
void save_base(ProgramState& state, const InputTiming& timing);

// Before a step reads a base: a file that replaced the one opened is opened in its place. False,
// with a note that says so, where the path names no file: the step then does nothing, and the
// shown base stays as it is, changes and all.
bool follow_path(ProgramState& state, int base_number);

}  // namespace kistwart
