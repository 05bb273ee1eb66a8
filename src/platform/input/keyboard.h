#pragma once
// The keyboard buffer: keys wait here until the program polls them.

#include <cstddef>
#include <deque>
#include <string>

namespace kistwart {

class KeyQueue {
 public:
  // As many keys as a PC keyboard buffer holds; further keys are dropped.
  static constexpr std::size_t kCapacity = 15;

  // A key is one character, or a zero byte and a scan code. False if the buffer was full.
  bool push(std::string key);
  // The key poll: the oldest key, or "" if none waits. Never waits.
  std::string poll();
  void clear() { keys_.clear(); }
  std::size_t size() const { return keys_.size(); }
  bool empty() const { return keys_.empty(); }
  // Keys taken into the buffer so far, so a wait can tell that one arrived.
  std::size_t arrivals() const { return arrivals_; }

 private:
  std::deque<std::string> keys_;
  std::size_t arrivals_ = 0;
};

}  // namespace kistwart
