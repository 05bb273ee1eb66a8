#pragma once
// The embedded data stream: the program's built-in list of text entries, read front to back
// through one read position that never moves back.

#include <cstddef>
#include <span>
#include <string_view>

namespace kistwart {

class DataStream {
 public:
  explicit DataStream(std::span<const std::string_view> entries) : entries_(entries) {}

  // The next entry; "Out of DATA" when the stream has run out.
  std::string_view read();
  std::size_t position() const { return position_; }

 private:
  std::span<const std::string_view> entries_;
  std::size_t position_ = 0;
};

// The item entries of the program's own stream: the 96 items in CP437, then "XXX". The program's
// whole stream goes on with the closing values (app/closing/program_data.h).
inline constexpr std::size_t kItemEntryCount = 97;
std::span<const std::string_view> item_entries();

}  // namespace kistwart
