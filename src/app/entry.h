#pragma once
// The program's entry: the options, start-up, the editing loop, the closing screen, the commands
// that need no terminal, and every way out.

#include <span>
#include <string>
#include <string_view>

#include "app/invocation/options.h"
#include "platform/platform.h"

namespace kistwart {

// Runs the editor's whole program on `platform` with these options and the argument text after
// them; returns the exit code (0, 1, 2, 255, or 128 + a signal).
int run(Platform& platform, const Options& options, std::string_view command_tail);
// The same with no options but the game directory.
int run(Platform& platform, std::string_view command_tail, const std::string& game_directory = ".");

// The program on the system's own terminal or console, with the arguments after the program name
// and the options of the environment variable KISTWART.
int run_on_system(std::span<const std::string> arguments);

}  // namespace kistwart
