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

namespace {

// Escape and QUIT/EXIT leave alike: either answers the other's question.
Question as_asked(Question question) {
  if (question == Question{Leave::kEscape}) return Leave::kQuit;
  return question;
}

bool standing(const ProgramState& state, Question question) {
  return state.asked && as_asked(*state.asked) == as_asked(question);
}

}  // namespace

bool again(const ProgramState& state, Question question, const InputTiming& timing) {
  return standing(state, question) && timing.new_press && timing.at - state.asked_at >= kAgainAfter;
}

void ask(ProgramState& state, Question question) {
  if (!standing(state, question)) {
    state.asked = question;
    state.asked_at = state.platform.backend().now();
  }
  state.asked_now = true;
}

bool may_drop_changes(ProgramState& state, Leave action, const InputTiming& timing) {
  if (state.options.no_ask || !state.stored.differs(state.base)) return true;
  if (again(state, action, timing)) return true;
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
