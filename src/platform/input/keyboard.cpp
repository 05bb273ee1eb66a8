#include "platform/input/keyboard.h"

#include <algorithm>

namespace kistwart {

bool KeyQueue::push(Key key) {
  if (keys_.size() >= kCapacity) return false;
  KeyArrival arrival{key, clock_ ? clock_() : Clock::now()};
  arrival.presses_before = presses_ ? presses_() : 0;
  const auto last = std::find_if(last_arrivals_.begin(), last_arrivals_.end(),
                                 [key](const auto& seen) { return seen.first == key; });
  if (last == last_arrivals_.end()) {
    last_arrivals_.emplace_back(key, arrival.at);
  } else {
    arrival.since_same = arrival.at - last->second;
    last->second = arrival.at;
  }
  keys_.push_back(arrival);
  ++arrivals_;
  return true;
}

std::optional<KeyArrival> KeyQueue::take() {
  if (keys_.empty()) return std::nullopt;
  const KeyArrival arrival = keys_.front();
  keys_.pop_front();
  return arrival;
}

std::optional<Key> KeyQueue::poll() {
  const auto arrival = take();
  if (!arrival) return std::nullopt;
  return arrival->key;
}

}  // namespace kistwart
