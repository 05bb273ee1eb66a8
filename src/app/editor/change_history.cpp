#include "app/editor/change_history.h"

namespace kistwart {

void ChangeHistory::record(int item, std::int16_t before, std::int16_t after, std::size_t press) {
  if (before == after) return;
  undone_.clear();
  const bool repeat = press != 0 && press == last_press_ && !done_.empty() && done_.back().item == item;
  last_press_ = press;
  if (repeat) {
    done_.back().after = after;
    return;
  }
  done_.push_back({item, before, after});
}

std::optional<CountChange> ChangeHistory::undo() {
  if (done_.empty()) return std::nullopt;
  const CountChange change = done_.back();
  done_.pop_back();
  undone_.push_back(change);
  last_press_ = 0;  // a repeat after this is a change of its own
  return change;
}

std::optional<CountChange> ChangeHistory::redo() {
  if (undone_.empty()) return std::nullopt;
  const CountChange change = undone_.back();
  undone_.pop_back();
  done_.push_back(change);
  last_press_ = 0;
  return change;
}

void ChangeHistory::clear() {
  done_.clear();
  undone_.clear();
  last_press_ = 0;
}

}  // namespace kistwart
