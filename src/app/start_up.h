#pragma once
// Start-up: mouse, help, refusals, catalogue, screen, base file, base 1.

#include <optional>
#include <string>
#include <string_view>

#include "app/editor/program_state.h"
#include "app/editor/status.h"

namespace kistwart {

// How start-up ended: the help text or the version (kEnded), a refusal, or ready to edit. kFailed:
// a plain line on standard error said why the program cannot go on (a terminal it could not give
// back safely, a help text that did not reach its file).
enum class StartUp { kEnded, kNoMouse, kUnknownSavegame, kFailed, kEditing };

// The line a window too small for the screen shows on its last row while it stays so:
// "window 70x40: make it at least 80x50 (Escape leaves)"; while a question stands, the question
// first, whose key is never cut: "base 1 changed: Escape again drops it; window 80x30, make it
// 80x50".
std::string small_window_notice(int rows, int columns, const std::optional<QuestionWords>& question = {});

// kEditing with the base file open and base 1 read.
StartUp start_up(ProgramState& state, std::string_view command_tail);

}  // namespace kistwart
