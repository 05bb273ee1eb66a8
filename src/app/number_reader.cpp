#include "app/number_reader.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cfloat>
#include <cmath>
#include <compare>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/error.h"

namespace kistwart {
namespace {

// More significant digits than correct rounding to double ever needs (767 at worst); a nonzero
// digit beyond them is kept as one sticky digit, so the rounding still comes out right and the
// numbers worked with stay small whatever the input.
constexpr std::size_t kMaxDigits = 800;
// For a value 0.DDD x 10^scale: above this scale it is beyond double for sure, below the other it
// is below half the smallest subnormal. Between them the exact rounding decides.
constexpr std::int64_t kScaleSurelyOverflow = 330;
constexpr std::int64_t kScaleSurelyZero = -400;
// An exponent this large already decides the result; saturating here keeps the sum in range.
constexpr std::int64_t kExponentCap = 1'000'000'000;
// From this magnitude up, rounding to single precision gives infinity: FLT_MAX has an odd
// significand, so the halfway point to 2^128 ties upwards.
constexpr double kFloatOverflow = static_cast<double>(FLT_MAX) + 0x1p103;
// The largest currency magnitude, 922337203685477.5807, as 0.DDD x 10^15.
constexpr std::string_view kCurrencyDigits = "9223372036854775807";
constexpr std::int64_t kCurrencyScale = 15;

class Cursor {
 public:
  explicit Cursor(std::string_view text) : text_(text) {}
  // 0 past the end: it continues nothing, so the end needs no test of its own.
  char peek() const { return pos_ < text_.size() ? text_[pos_] : '\0'; }
  void advance() {
    if (pos_ < text_.size()) ++pos_;
  }
  void skip_leading_blanks() {
    while (peek() == ' ' || peek() == '\t' || peek() == '\n') advance();
  }
  // Inside a number a carriage return is ignored too.
  void skip_inner_blanks() {
    while (peek() == ' ' || peek() == '\t' || peek() == '\n' || peek() == '\r') advance();
  }

 private:
  std::string_view text_;
  std::size_t pos_ = 0;
};

// The rounding is our own: floating-point from_chars is missing from libc++, and the Windows C
// library's strtod rounds some values wrongly (halfway subnormals among them).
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

char upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }
bool is_decimal_digit(char c) { return c >= '0' && c <= '9'; }

// The value of `c` as a digit in `base` (8 or 16), or -1.
int digit_value(char c, int base) {
  const char u = upper(c);
  int value = -1;
  if (u >= '0' && u <= '9') value = u - '0';
  if (u >= 'A' && u <= 'F') value = u - 'A' + 10;
  return value < base ? value : -1;
}

// What the number as written allows for a type mark.
struct Number {
  double value = 0.0;
  bool has_point = false;
  bool has_exponent = false;
  bool within_currency = true;
};

// The significant digits of a mantissa, as 0.DDD x 10^scale.
class Digits {
 public:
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

  // The magnitude times 10^exponent, correctly rounded to double.
  double magnitude(std::int64_t exponent) const {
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

  // Whether the magnitude, with no exponent, is at most the largest currency value. Decided on
  // the digits, since doubles near the limit are an eighth apart.
  bool within_currency() const {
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

 private:
  std::array<char, kMaxDigits> kept_{};
  std::size_t kept_count_ = 0;
  bool dropped_nonzero_ = false;
  std::int64_t scale_ = 0;
};

// "&H" and "&O" forms; the cursor is on the ampersand. The second character, if neither H nor O,
// is read as the first octal digit.
std::optional<Number> read_radix(Cursor& in) {
  in.advance();
  int base = 8;
  if (upper(in.peek()) == 'H') {
    base = 16;
    in.advance();
  } else if (upper(in.peek()) == 'O') {
    in.advance();
  }
  std::uint64_t bits = 0;
  bool any_digit = false;
  for (int digit = digit_value(in.peek(), base); digit >= 0; digit = digit_value(in.peek(), base)) {
    bits = bits * static_cast<std::uint64_t>(base) + static_cast<std::uint64_t>(digit);
    if (bits > 0xFFFF'FFFFU) throw RuntimeError(ErrorCode::kOverflow);
    any_digit = true;
    in.advance();
  }
  if (!any_digit) return std::nullopt;
  // The bits are taken as a signed integer of the narrowest width that holds them.
  std::int64_t value = static_cast<std::int64_t>(bits);
  if (bits < 0x1'0000U) {
    if (bits >= 0x8000U) value -= 0x1'0000;
  } else if (bits >= 0x8000'0000U) {
    value -= 0x1'0000'0000;
  }
  return Number{.value = static_cast<double>(value)};
}

std::optional<Number> read_decimal(Cursor& in) {
  bool negative = false;
  if (in.peek() == '+' || in.peek() == '-') {
    negative = in.peek() == '-';
    in.advance();
    in.skip_inner_blanks();
  }

  Digits digits;
  bool any_digit = false;
  bool has_point = false;
  for (;;) {
    const char c = in.peek();
    if (is_decimal_digit(c)) {
      digits.add(c, has_point);
      any_digit = true;
    } else if (c == '.' && !has_point) {
      has_point = true;
    } else {
      break;
    }
    in.advance();
    in.skip_inner_blanks();
  }
  if (!any_digit) return std::nullopt;

  // A written exponent letter counts as an exponent for the type mark even without digits.
  bool has_exponent = false;
  std::int64_t exponent = 0;
  if (upper(in.peek()) == 'E' || upper(in.peek()) == 'D') {
    has_exponent = true;
    in.advance();
    in.skip_inner_blanks();
    bool exponent_negative = false;
    if (in.peek() == '+' || in.peek() == '-') {
      exponent_negative = in.peek() == '-';
      in.advance();
      in.skip_inner_blanks();
    }
    while (is_decimal_digit(in.peek())) {
      exponent = std::min(exponent * 10 + (in.peek() - '0'), kExponentCap);
      in.advance();
      in.skip_inner_blanks();
    }
    if (exponent_negative) exponent = -exponent;
  }

  const double magnitude = digits.magnitude(exponent);
  // No negative zero: "-0" is plain 0.
  return Number{.value = negative && magnitude != 0.0 ? -magnitude : magnitude,
                .has_point = has_point,
                .has_exponent = has_exponent,
                .within_currency = digits.within_currency()};
}

bool fits_mark(char mark, const Number& number) {
  const bool whole = !number.has_point && !number.has_exponent;
  switch (mark) {
    case '%': return whole && number.value >= INT16_MIN && number.value <= INT16_MAX;
    case '&': return whole && number.value >= INT32_MIN && number.value <= INT32_MAX;
    case '@': return !number.has_exponent && number.within_currency;
    default: return true;  // '!' and '#' hold any double
  }
}

}  // namespace

double read_number_double(std::string_view text) {
  Cursor in(text);
  in.skip_leading_blanks();
  const std::optional<Number> number = in.peek() == '&' ? read_radix(in) : read_decimal(in);
  if (!number) return 0.0;  // no digit: no mark is looked for either

  in.skip_inner_blanks();
  const char mark = in.peek();
  const bool is_mark = mark == '!' || mark == '#' || mark == '%' || mark == '&' || mark == '@';
  if (is_mark && !fits_mark(mark, *number)) throw RuntimeError(ErrorCode::kTypeMismatch);
  return number->value;
}

float read_number(std::string_view text) {
  const double value = read_number_double(text);
  // Checked on the double: converting an out-of-range value to float is not defined.
  if (std::fabs(value) >= kFloatOverflow) throw RuntimeError(ErrorCode::kOverflow);
  return static_cast<float>(value);
}

}  // namespace kistwart
