#pragma once
// The keyboard buffer: keys wait here until the program polls them.

#include <cstddef>
#include <deque>
#include <optional>

#include "platform/input/key.h"

namespace kistwart {

class KeyQueue {
 public:
  // As many keys as a PC keyboard buffer holds; further keys are dropped.
  static constexpr std::size_t kCapacity = 15;

  // False if the buffer was full.
  bool push(Key key);
  // The key poll: the oldest key, or none if none waits. Never waits.
  std::optional<Key> poll();
  void clear() { keys_.clear(); }
  std::size_t size() const { return keys_.size(); }
  bool empty() const { return keys_.empty(); }
  // Keys taken into the buffer so far, so a wait can tell that one arrived.
  std::size_t arrivals() const { return arrivals_; }

 private:
  std::deque<Key> keys_;
  std::size_t arrivals_ = 0;
};

}  // namespace kistwart
