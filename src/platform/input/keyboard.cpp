#include "platform/input/keyboard.h"

#include <utility>

namespace kistwart {

bool KeyQueue::push(std::string key) {
  if (keys_.size() >= kCapacity || key.empty()) return false;
  keys_.push_back(std::move(key));
  ++arrivals_;
  return true;
}

std::string KeyQueue::poll() {
  if (keys_.empty()) return {};
  std::string key = std::move(keys_.front());
  keys_.pop_front();
  return key;
}

}  // namespace kistwart
