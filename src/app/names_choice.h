#pragma once
// The item names of a run: every catalogue loaded at start, the one shown chosen by --names and
// switchable while the program runs.

#include "app/options.h"
#include "savegame/catalogues.h"
#include "savegame/data_stream.h"

namespace kistwart {

struct ProgramState;

// The German catalogue read from the stream (which moves on past it), the English one, and the
// names file that --names FILE gives. UsageError where that file cannot be read or is wrong:
// "kistwart: names.txt: line 5: too long: 31 characters, at most 27".
Catalogues load_catalogues(const Options& options, DataStream& stream);

// The stores list shows this catalogue's names from now on.
void show_catalogue(ProgramState& state, Catalogue catalogue);

// `n`: the next catalogue of the run, German, English, then the names file where one was given,
// and round again; the status line's note says whose names show now ("item names: English").
void show_next_catalogue(ProgramState& state);

}  // namespace kistwart
