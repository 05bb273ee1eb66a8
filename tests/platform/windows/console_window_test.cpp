#include "platform/windows/console_window.h"

#include <gtest/gtest.h>

namespace kistwart {
namespace {

TEST(ConsoleWindow, AWindowIsPlacedWithinItsBuffer) {
  const struct {
    SMALL_RECT window;
    COORD buffer;
    SMALL_RECT within;
  } cases[] = {
      {{0, 0, 79, 24}, {80, 150}, {0, 0, 79, 24}},      // within already
      {{0, 100, 79, 149}, {80, 150}, {0, 100, 79, 149}},  // at the buffer's end
      {{0, 120, 79, 169}, {80, 150}, {0, 100, 79, 149}},  // moved up
      {{0, 0, 119, 49}, {80, 25}, {0, 0, 79, 24}},      // cut to the buffer
      {{40, 10, 119, 59}, {80, 50}, {0, 0, 79, 49}},    // moved and cut
  };
  for (const auto& c : cases) {
    const SMALL_RECT got = window_within(c.window, c.buffer);
    EXPECT_EQ((std::array{got.Left, got.Top, got.Right, got.Bottom}),
              (std::array{c.within.Left, c.within.Top, c.within.Right, c.within.Bottom}))
        << c.window.Left << "," << c.window.Top << "-" << c.window.Right << "," << c.window.Bottom << " in "
        << c.buffer.X << "x" << c.buffer.Y;
  }
}

}  // namespace
}  // namespace kistwart
