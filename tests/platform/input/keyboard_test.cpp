#include "platform/input/keyboard.h"

#include <gtest/gtest.h>

namespace kistwart {
namespace {

TEST(KeyQueue, HoldsFifteenKeysAndDropsFurtherOnes) {
  KeyQueue keys;
  EXPECT_EQ(keys.poll(), "");
  for (int i = 0; i < 16; ++i) keys.push(std::string(1, static_cast<char>('a' + i)));
  EXPECT_EQ(keys.size(), 15u);
  EXPECT_EQ(keys.poll(), "a");
  EXPECT_TRUE(keys.push(std::string("\0H", 2)));
  std::string last;
  while (!keys.empty()) last = keys.poll();
  EXPECT_EQ(last, std::string("\0H", 2));
}

}  // namespace
}  // namespace kistwart
