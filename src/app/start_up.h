#pragma once
// Start-up: mouse, help, refusals, catalogue, screen, base file, base 1.

#include <string_view>

#include "app/program_state.h"

namespace kistwart {

// How start-up ended: the help text or the version (kEnded), a refusal, or ready to edit.
enum class StartUp { kEnded, kNoMouse, kUnknownSavegame, kEditing };

// kEditing with the base file open and base 1 read.
StartUp start_up(ProgramState& state, std::string_view command_tail);

}  // namespace kistwart
