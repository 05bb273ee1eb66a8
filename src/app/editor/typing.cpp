#include "app/editor/typing.h"

#include <algorithm>

#include "app/editor/counts.h"
#include "app/editor/program_state.h"

namespace kistwart {

int typed_value(std::string_view digits) {
  int value = 0;
  for (char digit : digits) value = std::min(value * 10 + (digit - '0'), kLargestCount);
  return value;
}

void set_typed_value(ProgramState& state) {
  if (state.typed.empty()) return;
  set_count(state, state.mark, typed_value(state.typed));
  state.typed.clear();
}

void type(ProgramState& state, const ActionRequest& request) {
  switch (request.action) {
    case Action::kType: state.typed += static_cast<char>(*request.key.as_character()); break;
    case Action::kTakeBack: state.typed.pop_back(); break;
    case Action::kSetTyped: set_typed_value(state); break;
    default: break;
  }
}

bool is_typing(Action action) {
  return action == Action::kType || action == Action::kSetTyped || action == Action::kTakeBack;
}

bool does_nothing(const ProgramState& state, Action action) {
  return (action == Action::kSetTyped || action == Action::kTakeBack) && state.typed.empty();
}

}  // namespace kistwart
