#include "platform/input/keyboard.h"

#include <gtest/gtest.h>

namespace kistwart {
namespace {

TEST(KeyQueue, HoldsItsCapacityAndDropsFurtherKeys) {
  KeyQueue keys;
  constexpr std::size_t n = KeyQueue::kCapacity;
  EXPECT_GE(n, 64u) << "a pasted count of any length fits";
  EXPECT_EQ(keys.poll(), std::nullopt);
  for (std::size_t i = 0; i <= n; ++i) EXPECT_EQ(keys.push(Key::character(static_cast<std::uint8_t>('a' + i % 26))), i < n);
  EXPECT_EQ(keys.size(), n);
  EXPECT_EQ(keys.arrivals(), n);
  EXPECT_EQ(keys.poll(), Key::character('a'));
  EXPECT_TRUE(keys.push(Key::code(PcKey::kUp)));
  std::optional<Key> last;
  while (!keys.empty()) last = keys.poll();
  EXPECT_EQ(last, Key::code(PcKey::kUp));
  EXPECT_EQ(keys.arrivals(), n + 1);
}

TEST(KeyQueue, EachKeyKnowsHowLongSinceTheSameKeyCame) {
  using std::chrono::milliseconds;
  KeyQueue::Clock::time_point now{};
  KeyQueue keys;
  keys.set_clock([&now] { return now; });
  for (const auto& [at, key] : std::vector<std::pair<int, Key>>{{0, Key::tab()}, {40, Key::tab()}, {60, Key::escape()},
                                                                 {500, Key::tab()}}) {
    now = KeyQueue::Clock::time_point{} + milliseconds(at);
    keys.push(key);
  }
  std::vector<KeyQueue::Clock::duration> since;
  while (auto arrival = keys.take()) since.push_back(arrival->since_same);
  EXPECT_EQ(since, (std::vector<KeyQueue::Clock::duration>{KeyArrival::kNever, milliseconds(40), KeyArrival::kNever,
                                                           milliseconds(460)}));
}

}  // namespace
}  // namespace kistwart
