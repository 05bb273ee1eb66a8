#include "app/number/number_reader.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include "app/number/decimal_rounding.h"
#include "platform/error.h"

namespace kistwart {
namespace {

// An exponent this large already decides the result; saturating here keeps the sum in range.
constexpr std::int64_t kExponentCap = 1'000'000'000;
// From this magnitude up, rounding to single precision gives infinity: FLT_MAX has an odd
// significand, so the halfway point to 2^128 ties upwards.
constexpr double kFloatOverflow = static_cast<double>(FLT_MAX) + 0x1p103;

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
