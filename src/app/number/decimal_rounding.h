#pragma once
// Exact decimal-to-binary rounding for the number reader: the significant digits of a decimal
// mantissa, and their value rounded correctly to double.
//
// The rounding is our own: floating-point from_chars is missing from libc++, and the Windows C
// library's strtod rounds some values wrongly (halfway subnormals among them).

#include <array>
#include <cstddef>
#include <cstdint>

namespace kistwart {

// The significant digits of a mantissa, as 0.DDD x 10^scale.
class Digits {
 public:
  // More significant digits than correct rounding to double ever needs (767 at worst); a nonzero
  // digit beyond them is kept as one sticky digit, so the rounding still comes out right and the
  // numbers worked with stay small whatever the input.
  static constexpr std::size_t kMaxDigits = 800;

  void add(char digit, bool after_point) {
    if (kept_count_ == 0 && digit == '0') {
      if (after_point) --scale_;  // a leading zero only moves the point
      return;
    }
    if (!after_point) ++scale_;
    if (kept_count_ < kMaxDigits) {
      kept_[kept_count_++] = digit;
    } else if (digit != '0') {
      dropped_nonzero_ = true;
    }
  }

  bool is_zero() const { return kept_count_ == 0; }

  // The magnitude times 10^exponent, correctly rounded to double. Throws RuntimeError with
  // kOverflow beyond the largest double.
  double magnitude(std::int64_t exponent) const;

  // Whether the magnitude, with no exponent, is at most the largest currency value. Decided on
  // the digits, since doubles near the limit are an eighth apart.
  bool within_currency() const;

 private:
  std::array<char, kMaxDigits> kept_{};
  std::size_t kept_count_ = 0;
  bool dropped_nonzero_ = false;
  std::int64_t scale_ = 0;
};

}  // namespace kistwart
