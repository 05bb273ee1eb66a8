#pragma once
// The unsaved changes of the counts, to undo and redo one at a time: the shown base's, and while
// the overview is open every base's.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace kistwart {

// One change of one count of one base.
struct CountChange {
  int base;
  int item;
  std::int16_t before;
  std::int16_t after;
  friend bool operator==(const CountChange&, const CountChange&) = default;
};

class ChangeHistory {
 public:
  // What one undo takes back: a press on an arrow with all its repeats, one typed value, one + or
  // -, or a move between two bases, both its counts.
  using Step = std::vector<CountChange>;

  // A count changed, a step of its own. A change made by `press` (a number that tells the presses
  // apart; 0 for a key) after one by the same press on the same count is part of that one: a held
  // button's repeats make one step with their press. A new change leaves nothing to redo.
  void record(const CountChange& change, std::size_t press = 0);
  // A count changed with the step recorded last: a move's other half.
  void record_with_last(const CountChange& change);
  // The last step, taken back: its `before`s go back, last first. None when nothing is left.
  std::optional<Step> undo();
  // The last step undone, made again: its `after`s go back, first first.
  std::optional<Step> redo();
  // A base's changes dropped or saved where they can no longer be undone: they go, and steps that
  // held nothing else with them.
  void forget_base(int base);
  // The shown base read anew: every change is gone.
  void clear();

 private:
  std::vector<Step> done_;
  std::vector<Step> undone_;
  std::size_t last_press_ = 0;  // the press of the last change recorded, 0 for none
};

}  // namespace kistwart
