#include "app/editor/change_history.h"

#include <algorithm>

namespace kistwart {

void ChangeHistory::record(const CountChange& change, std::size_t press) {
  if (change.before == change.after) return;
  undone_.clear();
  const bool repeat = press != 0 && press == last_press_ && !done_.empty() && done_.back().size() == 1 &&
                      done_.back().front().base == change.base && done_.back().front().item == change.item;
  last_press_ = press;
  if (repeat) {
    done_.back().front().after = change.after;
    return;
  }
  done_.push_back({change});
}

void ChangeHistory::record_with_last(const CountChange& change) {
  if (change.before == change.after) return;
  if (done_.empty()) {
    record(change);
    return;
  }
  undone_.clear();
  done_.back().push_back(change);
  last_press_ = 0;
}

std::optional<ChangeHistory::Step> ChangeHistory::undo() {
  if (done_.empty()) return std::nullopt;
  Step step = std::move(done_.back());
  done_.pop_back();
  undone_.push_back(step);
  last_press_ = 0;  // a repeat after this is a change of its own
  std::reverse(step.begin(), step.end());
  return step;
}

std::optional<ChangeHistory::Step> ChangeHistory::redo() {
  if (undone_.empty()) return std::nullopt;
  Step step = std::move(undone_.back());
  undone_.pop_back();
  done_.push_back(step);
  last_press_ = 0;
  return step;
}

void ChangeHistory::forget_base(int base) {
  for (std::vector<Step>* steps : {&done_, &undone_}) {
    for (Step& step : *steps) std::erase_if(step, [base](const CountChange& c) { return c.base == base; });
    std::erase_if(*steps, [](const Step& step) { return step.empty(); });
  }
  last_press_ = 0;
}

void ChangeHistory::clear() {
  done_.clear();
  undone_.clear();
  last_press_ = 0;
}

}  // namespace kistwart
