/*
 * Keys leave in arrival order; a push refused at capacity changes nothing, and polling never
 * lowers the arrival count.
 */
#include "platform/input/keyboard.h"

namespace kistwart {

bool KeyQueue::push(Key key) {
  if (keys_.size() >= kCapacity) return false;
  keys_.push_back(key);
  ++arrivals_;
  return true;
}

std::optional<Key> KeyQueue::poll() {
  if (keys_.empty()) return std::nullopt;
  const Key key = keys_.front();
  keys_.pop_front();
  return key;
}

}  // namespace kistwart
