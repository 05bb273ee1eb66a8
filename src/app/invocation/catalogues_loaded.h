#pragma once
// The item catalogues a run loads at start: the German one of the embedded data stream, the
// English one, and the names file that --names FILE gives.

#include "app/invocation/options.h"
#include "savegame/catalogues.h"
#include "savegame/data_stream.h"

namespace kistwart {

// The German catalogue read from the stream (which moves on past it), the English one, and the
// names file that --names FILE gives. UsageError where that file cannot be read or is wrong:
// "kistwart: names.txt: line 5: too long: 31 characters, at most 27".
Catalogues load_catalogues(const Options& options, DataStream& stream);

}  // namespace kistwart
