#include "app/keeping_work.h"

namespace kistwart {
std::string_view leave_words(Leave action) {
  switch (action) {
    case Leave::kPrevBase: return "Prev Base";
    case Leave::kNextBase: return "Next Base";
    case Leave::kQuit: return "QUIT/EXIT";
    case Leave::kEscape: return "Escape";
  }
  return {};
}

bool may_drop_changes(ProgramState& s, Leave action, bool repeat) {
  if (!s.ask || !s.stored.differs(s.base)) return true;
  if (repeat) {
    s.asked_now = s.asked == action;
    return false;
  }
  if (s.asked == action) return true;
  s.asked = action;
  s.asked_now = true;
  return false;
}

bool as_action(ProgramState& s, const std::function<bool()>& act) {
  s.asked_now = false;
  const bool going = act();
  if (!s.asked_now) s.asked.reset();
  return going;
}

}  // namespace kistwart
