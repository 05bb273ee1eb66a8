#pragma once
// Bytes for the terminal, or only how many they would be: what a choice costs and the bytes it
// stands for come from the same code, so that the renderer never sends more than it reckoned.

#include <charconv>
#include <cstddef>
#include <string>
#include <string_view>

namespace kistwart {

class TerminalBytes {
 public:
  // Counts only.
  TerminalBytes() = default;
  // Appends to `out` as it counts.
  explicit TerminalBytes(std::string& out) : out_(&out) {}

  TerminalBytes& operator<<(std::string_view text) {
    size_ += text.size();
    if (out_ != nullptr) out_->append(text);
    return *this;
  }
  TerminalBytes& operator<<(char c) { return *this << std::string_view(&c, 1); }
  // In decimal.
  TerminalBytes& operator<<(int number) {
    char digits[12];
    const auto end = std::to_chars(digits, digits + sizeof digits, number).ptr;
    return *this << std::string_view(digits, static_cast<std::size_t>(end - digits));
  }

  std::size_t size() const { return size_; }

 private:
  std::string* out_ = nullptr;
  std::size_t size_ = 0;
};

}  // namespace kistwart
