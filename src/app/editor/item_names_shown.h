#pragma once
// The item names the stores list shows: the catalogue chosen by --names, switchable while the
// program runs.

#include "savegame/catalogues.h"

namespace kistwart {

struct ProgramState;

// The stores list shows this catalogue's names from now on.
void show_catalogue(ProgramState& state, Catalogue catalogue);

// `n`: the next catalogue of the run, German, English, then the names file where one was given,
// and round again; the status line's note says whose names show now ("item names: English").
void show_next_catalogue(ProgramState& state);

}  // namespace kistwart
