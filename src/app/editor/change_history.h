#pragma once
// The changes of the shown base since it was read, to undo and redo one at a time.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace kistwart {

// One change of one count: a press on an arrow with all its repeats, one typed value, one + or -.
struct CountChange {
  int item;
  std::int16_t before;
  std::int16_t after;
  friend bool operator==(const CountChange&, const CountChange&) = default;
};

class ChangeHistory {
 public:
  // A count changed. A change made by `press` (a number that tells the presses apart; 0 for a
  // key) after one by the same press on the same item is part of that one: a held button's
  // repeats make one change with their press. A new change leaves nothing to redo.
  void record(int item, std::int16_t before, std::int16_t after, std::size_t press = 0);
  // The last change, taken back: put its `before` back. None when nothing is left.
  std::optional<CountChange> undo();
  // The last change undone, made again: put its `after` back.
  std::optional<CountChange> redo();
  // A base read anew: its changes are gone.
  void clear();

 private:
  std::vector<CountChange> done_;
  std::vector<CountChange> undone_;
  std::size_t last_press_ = 0;  // the press of the last change recorded, 0 for none
};

}  // namespace kistwart
