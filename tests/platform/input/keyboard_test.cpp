/*
 * Checks the key queue's limit and that a poll makes room again.
 */
#include "platform/input/keyboard.h"

#include <gtest/gtest.h>

namespace kistwart {
namespace {

TEST(KeyQueue, HoldsFifteenKeysAndDropsFurtherOnes) {
  KeyQueue keys;
  EXPECT_EQ(keys.poll(), std::nullopt);
  // The sixteenth push, with i at 15, answers false; the dropped key does not count as an arrival
  // either.
  for (int i = 0; i < 16; ++i) EXPECT_EQ(keys.push(Key::character(static_cast<std::uint8_t>('a' + i))), i < 15);
  EXPECT_EQ(keys.size(), 15u);
  EXPECT_EQ(keys.arrivals(), 15u);
  EXPECT_EQ(keys.poll(), Key::character('a'));
  EXPECT_TRUE(keys.push(Key::code(PcKey::kUp)));
  std::optional<Key> last;
  while (!keys.empty()) last = keys.poll();
  EXPECT_EQ(last, Key::code(PcKey::kUp));
  EXPECT_EQ(keys.arrivals(), 16u);
}

}  // namespace
}  // namespace kistwart
