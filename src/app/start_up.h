#pragma once
// Start-up: mouse, help, refusals, catalogue, screen, base file, base 1.

#include <string>
#include <string_view>

#include "app/editor/program_state.h"

namespace kistwart {

// How start-up ended: the help text or the version (kEnded), a refusal, or ready to edit. kFailed:
// a plain line on standard error said why the program cannot go on (a terminal it could not give
// back safely, a help text that did not reach its file).
enum class StartUp { kEnded, kNoMouse, kUnknownSavegame, kFailed, kEditing };

// What a window too small for the screen shows on its last row while it stays so:
// "window 70x40: make it at least 80x50 (Escape leaves)", and the system's hint on a line below.
std::string small_window_notice(int rows, int columns, std::string_view hint = {});

// kEditing with the base file open and base 1 read.
StartUp start_up(ProgramState& state, std::string_view command_tail);

}  // namespace kistwart
