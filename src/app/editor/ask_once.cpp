#include "app/editor/ask_once.h"

namespace kistwart {

std::string_view leave_words(Leave action) {
  switch (action) {
    case Leave::kPrevBase: return "Prev Base";
    case Leave::kNextBase: return "Next Base";
    case Leave::kQuit: return "QUIT/EXIT";
    case Leave::kEscape: return "Escape";
    case Leave::kJump: return "jump";
  }
  return {};
}

bool again(const ProgramState& state, Question question, bool repeat) { return !repeat && state.asked == question; }

void ask(ProgramState& state, Question question) {
  state.asked = question;
  state.asked_now = true;
}

bool may_drop_changes(ProgramState& state, Leave action, bool repeat) {
  if (state.options.no_ask || !state.stored.differs(state.base)) return true;
  if (again(state, action, repeat)) return true;
  ask(state, action);
  return false;
}

bool as_action(ProgramState& state, const std::function<bool()>& act) {
  state.note.clear();
  state.note_warns = false;
  state.asked_now = false;
  const bool going = act();
  if (!state.asked_now) state.asked.reset();
  return going;
}

}  // namespace kistwart
