#pragma once
// What the stores screen's status line says: a question while one stands, else the file, the
// base, its state and what the last action has to tell.

#include <optional>
#include <string>

#include "app/editor/program_state.h"
#include "screen/status_line.h"

namespace kistwart {

StatusLine status_of(const ProgramState& state);

// The question standing, as a line with little room words it: what it is about, and its key, short
// for a step or a leave ("base 1 changed", "Escape again drops it"); none while none stands.
struct QuestionWords {
  std::string about;
  std::string key;
};
std::optional<QuestionWords> standing_question(const ProgramState& state);

}  // namespace kistwart
