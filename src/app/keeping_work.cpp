#include "app/keeping_work.h"

#include <string>

#include "screen/stores_view.h"

namespace kistwart {
namespace {

// "undone: Lasergewehr 12 -> 8": the item, then its count from and to.
std::string change_note(const ProgramState& s, std::string_view what, int item, int from, int to) {
  return std::string(what) + ": " + plain_item_name(s.item_names, item) + " " + std::to_string(from) + " -> " +
         std::to_string(to);
}

}  // namespace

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
  s.note.clear();
  s.asked_now = false;
  const bool going = act();
  if (!s.asked_now) s.asked.reset();
  return going;
}

void count_changed(ProgramState& s, int item, std::int16_t before, std::size_t press) {
  s.history.record(item, before, s.base.counts[static_cast<std::size_t>(item)], press);
}

void undo_change(ProgramState& s) {
  const auto change = s.history.undo();
  if (!change) {
    s.note = "nothing to undo";
    return;
  }
  s.base.counts[static_cast<std::size_t>(change->item)] = change->before;
  s.note = change_note(s, "undone", change->item, change->after, change->before);
}

void redo_change(ProgramState& s) {
  const auto change = s.history.redo();
  if (!change) {
    s.note = "nothing to redo";
    return;
  }
  s.base.counts[static_cast<std::size_t>(change->item)] = change->after;
  s.note = change_note(s, "redone", change->item, change->before, change->after);
}

}  // namespace kistwart
