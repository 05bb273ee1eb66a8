#include "app/number/decimal_rounding.h"

#include <algorithm>
#include <bit>
#include <cfloat>
#include <cmath>
#include <compare>
#include <string_view>
#include <vector>

#include "platform/error.h"

namespace kistwart {
namespace {

// For a value 0.DDD x 10^scale: above this scale it is beyond double for sure, below the other it
// is below half the smallest subnormal. Between them the exact rounding decides.
constexpr std::int64_t kScaleSurelyOverflow = 330;
constexpr std::int64_t kScaleSurelyZero = -400;

// The largest currency magnitude, 922337203685477.5807, as 0.DDD x 10^15.
constexpr std::string_view kCurrencyDigits = "9223372036854775807";
constexpr std::int64_t kCurrencyScale = 15;

// A natural number of any size, just what exact rounding needs: 32-bit limbs, lowest first.
class Natural {
 public:
  explicit Natural(std::uint32_t value = 0) {
    if (value != 0) limbs_.push_back(value);
  }

  void multiply_add(std::uint32_t factor, std::uint32_t addend) {
    std::uint64_t carry = addend;
    for (std::uint32_t& limb : limbs_) {
      carry += static_cast<std::uint64_t>(limb) * factor;
      limb = static_cast<std::uint32_t>(carry);
      carry >>= 32;
    }
    if (carry != 0) limbs_.push_back(static_cast<std::uint32_t>(carry));
  }
  void multiply_by_power_of_ten(std::int64_t power) {
    for (; power >= 9; power -= 9) multiply_add(1'000'000'000, 0);
    for (; power > 0; --power) multiply_add(10, 0);
  }

  Natural shifted_left(std::int64_t bits) const {
    if (limbs_.empty()) return *this;
    Natural result;
    const auto whole = static_cast<std::size_t>(bits / 32);
    const auto part = static_cast<unsigned>(bits % 32);
    result.limbs_.assign(whole, 0);
    std::uint32_t carry = 0;
    for (std::uint32_t limb : limbs_) {
      result.limbs_.push_back(part == 0 ? limb : (limb << part) | carry);
      carry = part == 0 ? 0 : limb >> (32 - part);
    }
    if (carry != 0) result.limbs_.push_back(carry);
    return result;
  }

  // Requires *this >= other.
  void subtract(const Natural& other) {
    std::int64_t borrow = 0;
    for (std::size_t i = 0; i < limbs_.size(); ++i) {
      std::int64_t difference = static_cast<std::int64_t>(limbs_[i]) - borrow -
                                (i < other.limbs_.size() ? static_cast<std::int64_t>(other.limbs_[i]) : 0);
      borrow = difference < 0 ? 1 : 0;
      limbs_[i] = static_cast<std::uint32_t>(difference + (borrow << 32));
    }
    trim();
  }

  std::int64_t bit_length() const {
    if (limbs_.empty()) return 0;
    return static_cast<std::int64_t>(limbs_.size() - 1) * 32 + std::bit_width(limbs_.back());
  }

  friend std::strong_ordering operator<=>(const Natural& a, const Natural& b) {
    if (a.limbs_.size() != b.limbs_.size()) return a.limbs_.size() <=> b.limbs_.size();
    for (std::size_t i = a.limbs_.size(); i-- > 0;) {
      if (a.limbs_[i] != b.limbs_[i]) return a.limbs_[i] <=> b.limbs_[i];
    }
    return std::strong_ordering::equal;
  }

 private:
  void trim() {
    while (!limbs_.empty() && limbs_.back() == 0) limbs_.pop_back();
  }
  std::vector<std::uint32_t> limbs_;
};

// Divides `numerator` in place, leaving the remainder; the quotient must be below 2^bits.
std::uint64_t divide_small_quotient(Natural& numerator, const Natural& denominator, int bits) {
  std::uint64_t quotient = 0;
  for (int bit = bits - 1; bit >= 0; --bit) {
    const Natural part = denominator.shifted_left(bit);
    if (numerator >= part) {
      numerator.subtract(part);
      quotient |= std::uint64_t{1} << bit;
    }
  }
  return quotient;
}

constexpr int kSignificandBits = DBL_MANT_DIG;                     // 53
constexpr std::int64_t kLowestExponent = DBL_MIN_EXP - DBL_MANT_DIG;  // -1074: the last subnormal bit

// numerator / denominator (neither zero) rounded to the nearest double, ties to even; infinity
// when beyond the largest.
double nearest_double(const Natural& numerator, const Natural& denominator) {
  // The quotient scaled by 2^-exponent has 53 or 54 bits; scaled by one more it has 53.
  std::int64_t exponent = numerator.bit_length() - denominator.bit_length() - kSignificandBits;
  for (;;) {
    exponent = std::max(exponent, kLowestExponent);
    Natural remainder = exponent < 0 ? numerator.shifted_left(-exponent) : numerator;
    const Natural divisor = exponent > 0 ? denominator.shifted_left(exponent) : denominator;
    std::uint64_t significand = divide_small_quotient(remainder, divisor, kSignificandBits + 1);
    if (significand >> kSignificandBits != 0) {
      ++exponent;
      continue;
    }
    const auto half = remainder.shifted_left(1) <=> divisor;
    if (half > 0 || (half == 0 && (significand & 1) != 0)) ++significand;
    // 2^53 after rounding up is still exact in a double.
    return std::ldexp(static_cast<double>(significand), static_cast<int>(exponent));
  }
}

}  // namespace

double Digits::magnitude(std::int64_t exponent) const {
  if (is_zero()) return 0.0;
  const std::int64_t scale = scale_ + exponent;
  if (scale > kScaleSurelyOverflow) throw RuntimeError(ErrorCode::kOverflow);
  if (scale < kScaleSurelyZero) return 0.0;

  // 0.DDD x 10^scale is the integer DDD times 10^(scale - number of digits).
  Natural numerator;
  for (std::size_t i = 0; i < kept_count_; ++i) numerator.multiply_add(10, static_cast<std::uint32_t>(kept_[i] - '0'));
  std::int64_t power = scale - static_cast<std::int64_t>(kept_count_);
  if (dropped_nonzero_) {
    numerator.multiply_add(10, 1);
    --power;
  }
  Natural denominator(1);
  (power >= 0 ? numerator : denominator).multiply_by_power_of_ten(power >= 0 ? power : -power);
  const double value = nearest_double(numerator, denominator);
  if (std::isinf(value)) throw RuntimeError(ErrorCode::kOverflow);
  return value;
}

bool Digits::within_currency() const {
  if (is_zero() || scale_ < kCurrencyScale) return true;
  if (scale_ > kCurrencyScale) return false;
  for (std::size_t i = 0; i < kCurrencyDigits.size(); ++i) {
    const char digit = i < kept_count_ ? kept_[i] : '0';
    if (digit != kCurrencyDigits[i]) return digit < kCurrencyDigits[i];
  }
  for (std::size_t i = kCurrencyDigits.size(); i < kept_count_; ++i) {
    if (kept_[i] != '0') return false;
  }
  return !dropped_nonzero_;
}

}  // namespace kistwart
