#pragma once
// The commands that need no terminal: --list, --export and --import. Their output goes to the
// streams as it is; an error is one plain line on standard error, "kistwart: ...".

#include "app/commands/command_streams.h"
#include "app/invocation/options.h"

namespace kistwart {

// Runs options.command (not kEdit). Returns the exit code: 0; 1 after an error of the command,
// the file untouched where it was an import's; 2 where --names names a file that is wrong.
int run_command(const Options& options, CommandStreams& streams);

}  // namespace kistwart
