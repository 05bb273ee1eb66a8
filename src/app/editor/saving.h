#pragma once
// SAVE Base keeps the file as it was read before the run's first write, and writes into the file
// at the path, asking first where it would write over another program's work.

#include "app/editor/action.h"
#include "app/editor/program_state.h"

namespace kistwart {

// Start-up, once the base file is open: its bytes as read, for the backup before the first write
// (none with --no-backup) and for a file deleted meanwhile, written anew.
void keep_file_as_read(ProgramState& state);

// SAVE Base by any of its ways: the shown base into the file the path names now (reopened where
// another program replaced it; where it is gone, the whole file written anew as read, with every
// base saved since), after the backup where one is due. It asks first, and writes nothing, where
// the record there is no longer what was read or saved, where the file is gone, and where the
// backup cannot be made; the same SAVE again writes. With --no-ask it asks nothing: a backup
// that cannot be made is then told, and the base saved without one. A held button's repeats are
// not "again", and keep what the save they repeat said. "saved" stands on the status line only
// once the record was written, synced and read back. A save that fails says why on the status
// line and leaves the base changed; one whose record another program wrote meanwhile asks as for
// a record changed before it.
void save_base(ProgramState& state, const InputTiming& timing);

// F2 in the overview: every base held that differs from the file (the shown one and the others
// the overview holds), in one write of the whole file after the backup where one is due, so that
// a move is never found half saved. The file and every changed record are checked first; where
// one is not as read, nothing is written and the status line says which. "saved bases 1, 3
// HH:MM:SS" once written.
void save_bases(ProgramState& state, const InputTiming& timing);

// Before a step reads a base: a file that replaced the one opened is opened in its place. False,
// with a note that says so, where the path names no file: the step then does nothing, and the
// shown base stays as it is, changes and all.
bool follow_path(ProgramState& state, int base_number);

}  // namespace kistwart
