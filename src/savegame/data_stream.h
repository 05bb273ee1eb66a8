#pragma once
// The embedded data stream: the program's built-in list of text entries, read front to back
// through one read position that never moves back.

#include <cstddef>
#include <span>
#include <string_view>

namespace kistwart {

// The closing text's values are stored with a position counter that runs 0 .. kClosingPeriod-1.
// With 32, every character up to 0xDF (ASCII, the umlauts, the box lines) stores within 0-254.
inline constexpr int kClosingPeriod = 32;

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

// The program's own stream: the 96 item entries in CP437, "XXX", the closing values, "FF".
std::span<const std::string_view> program_data();

}  // namespace kistwart
