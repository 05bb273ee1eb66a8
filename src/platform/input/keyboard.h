#pragma once
// The keyboard buffer: keys wait here until the program polls them, each with when it came.

#include <chrono>
#include <cstddef>
#include <deque>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include "platform/input/key.h"

namespace kistwart {

// A key as it arrived.
struct KeyArrival {
  using Clock = std::chrono::steady_clock;
  static constexpr Clock::duration kNever = Clock::duration::max();

  Key key;
  Clock::time_point at{};
  // Since the same key arrived before: a held key repeats every 30-50 ms; kNever for its first.
  Clock::duration since_same = kNever;
  // Left and right mouse presses made before it: a press with a higher number came after it.
  std::size_t presses_before = 0;
};

class KeyQueue {
 public:
  using Clock = KeyArrival::Clock;
  // More than a paste of any count brings; a key held while the program is busy cannot pile up
  // beyond it, further keys are dropped.
  static constexpr std::size_t kCapacity = 256;

  // Where arrivals take their time and the presses made so far; none: the steady clock, 0.
  void set_clock(std::function<Clock::time_point()> clock) { clock_ = std::move(clock); }
  void set_press_count(std::function<std::size_t()> presses) { presses_ = std::move(presses); }

  // False if the buffer was full.
  bool push(Key key);
  // The key poll: the oldest key, or none if none waits. Never waits.
  std::optional<Key> poll();
  // The same with its arrival.
  std::optional<KeyArrival> take();
  // The oldest key, left waiting; none when none waits.
  const KeyArrival* front() const { return keys_.empty() ? nullptr : &keys_.front(); }
  void clear() { keys_.clear(); }
  std::size_t size() const { return keys_.size(); }
  bool empty() const { return keys_.empty(); }
  // Keys taken into the buffer so far, so a wait can tell that one arrived.
  std::size_t arrivals() const { return arrivals_; }

 private:
  std::deque<KeyArrival> keys_;
  std::size_t arrivals_ = 0;
  std::vector<std::pair<Key, Clock::time_point>> last_arrivals_;  // of each key seen
  std::function<Clock::time_point()> clock_;
  std::function<std::size_t()> presses_;
};

}  // namespace kistwart
