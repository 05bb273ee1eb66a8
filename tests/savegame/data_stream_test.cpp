#include "savegame/data_stream.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/display/cp437.h"
#include "platform/error.h"
#include "support/read_error.h"

namespace kistwart {
namespace {

using testing::read_error;

TEST(DataStream, ReadsForwardUntilOutOfData) {
  constexpr std::string_view kEntries[] = {"a", "b", "a"};
  DataStream stream(kEntries);
  for (std::size_t i = 0; i < std::size(kEntries); ++i) {
    EXPECT_EQ(stream.position(), i);
    EXPECT_EQ(stream.read(), kEntries[i]);
  }
  // Running out does not wind the stream back or move it on.
  EXPECT_EQ(read_error(stream), "Out of DATA");
  EXPECT_EQ(read_error(stream), "Out of DATA");
  EXPECT_EQ(stream.position(), std::size(kEntries));

  DataStream empty(std::span<const std::string_view>{});
  EXPECT_EQ(read_error(empty), "Out of DATA");
}

}  // namespace
}  // namespace kistwart
