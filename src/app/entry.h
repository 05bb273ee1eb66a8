#pragma once
// The program's entry: start-up, the editing loop, the closing screen, and every way out.

#include <string>
#include <string_view>

#include "platform/platform.h"

namespace kistwart {

// Runs the whole program on `platform`; returns the exit code (0, 255, or 128 + a signal).
int run(Platform& platform, std::string_view command_tail, const std::string& game_directory = ".");

// The program on the system's own terminal or console, with the arguments after the program name.
int run_on_system(int argc, char** argv);

}  // namespace kistwart
