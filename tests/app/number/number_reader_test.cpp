#include "app/number/number_reader.h"

#include <gtest/gtest.h>

#include <array>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>
#include <string_view>
#include <variant>

#include "platform/error.h"

namespace kistwart {
namespace {

template <typename Value>
struct Case {
  std::string_view text;
  std::variant<Value, ErrorCode> expected;
};

// Reads every case with `read` and compares exactly; a failure names the input text.
template <typename Value, typename Read>
void check_cases(std::span<const Case<Value>> cases, Read read) {
  for (const Case<Value>& c : cases) {
    SCOPED_TRACE("input " + testing::PrintToString(std::string(c.text)));
    try {
      const Value got = read(c.text);
      if (const auto* want = std::get_if<Value>(&c.expected)) {
        EXPECT_EQ(got, *want);
      } else {
        ADD_FAILURE() << "read " << got << ", expected " << message(std::get<ErrorCode>(c.expected));
      }
    } catch (const RuntimeError& error) {
      if (const auto* want = std::get_if<ErrorCode>(&c.expected)) {
        EXPECT_EQ(message(error.code()), message(*want));
      } else {
        ADD_FAILURE() << message(error.code()) << ", expected " << std::get<Value>(c.expected);
      }
    }
  }
}

constexpr ErrorCode kOverflow = ErrorCode::kOverflow;
constexpr ErrorCode kMismatch = ErrorCode::kTypeMismatch;

TEST(NumberReader, ReadsTextAsSinglePrecisionNumber) {
  static constexpr Case<float> kCases[] = {
      // Decimal forms; blanks inside the number are ignored.
      {"3", 3.0F}, {"3x", 3.0F}, {"03", 3.0F}, {"+3", 3.0F}, {"3.0", 3.0F}, {"3e0", 3.0F},
      {"3d0", 3.0F}, {"1 0", 10.0F}, {"3 4", 34.0F}, {"3\r4", 34.0F}, {"- 3", -3.0F},
      {"-2", -2.0F}, {"2.5", 2.5F}, {"0.5", 0.5F}, {".5", 0.5F}, {"0", 0.0F}, {"11", 11.0F},
      {"1.2.3", 1.2F}, {"\t\n 7", 7.0F}, {std::string_view("1234", 2), 12.0F},
      // Exponents: the letter continues the number only after a mantissa digit.
      {"1 E 2", 100.0F}, {"1D2", 100.0F}, {"1e-2", 0.01F}, {"3E", 3.0F}, {"3E+", 3.0F},
      {".E2", 0.0F},
      // No digit read gives 0; a carriage return is not skipped in front.
      {"", 0.0F}, {".", 0.0F}, {"ABC", 0.0F}, {"x3", 0.0F}, {"? ", 0.0F}, {"-", 0.0F},
      {"\r3", 0.0F},
      // Hexadecimal and octal, taken as signed 16 or 32 bits; nothing between the digits.
      {"&HA", 10.0F}, {"&ha", 10.0F}, {"&HFFFF", -1.0F}, {"&H8000", -32768.0F},
      {"&H10000", 65536.0F}, {"&HFFFFFFFF", -1.0F}, {"&H100000000", kOverflow},
      {"&O17", 15.0F}, {"&o17", 15.0F}, {"&17", 15.0F}, {"&7", 7.0F}, {"&9", 0.0F},
      {"&O37777777777", -1.0F}, {"&O40000000000", kOverflow}, {"&H 1", 0.0F}, {"&", 0.0F},
      {"&H1G", 1.0F},
      // Rounding to single precision, and its range.
      {"3.00000001", 3.0F}, {"16777217", 16777216.0F}, {"3.4028235E38", FLT_MAX},
      {"340282356779733623858607532500980858880", FLT_MAX},
      {"340282356779733661637539395458142568448", kOverflow}, {"3.5E38", kOverflow},
      {"1E50", kOverflow}, {"-1E39", kOverflow}, {"1E400", kOverflow}, {"1E-400", 0.0F},
      {"0E999999", 0.0F},
      // Type marks.
      {"3%", 3.0F}, {"3 %", 3.0F}, {"3%9", 3.0F}, {"3.5%", kMismatch}, {"3.%", kMismatch},
      {"1E2%", kMismatch}, {"3E%", kMismatch}, {"40000%", kMismatch}, {"32767%", 32767.0F},
      {"-32768%", -32768.0F}, {"32768%", kMismatch}, {"&HFFFF%", -1.0F},
      {"&H10000%", kMismatch}, {"2147483647&", 2147483648.0F}, {"-2147483649&", kMismatch},
      {"3.5&", kMismatch}, {"1E2!", 100.0F}, {"3.5#", 3.5F}, {"2.5@", 2.5F},
      {"1E2@", kMismatch}, {"922337203685477.5807@", 922337203685477.5807F},
      {"-922337203685477.58070@", -922337203685477.5807F},
      {"922337203685477.58071@", kMismatch}, {"1E400%", kOverflow}, {"%", 0.0F},
      {"-%", 0.0F},
  };
  check_cases<float>(kCases, read_number);
}

TEST(NumberReader, FormsTheValueInDoublePrecision) {
  static constexpr Case<double> kCases[] = {
      {"3.00000001", 3.00000001},
      {"1E39", 1E39},
      {"9007199254740993", 9007199254740992.0},  // halfway: ties to even
      {"1.7976931348623157E308", DBL_MAX},
      {"1.7976931348623159E308", kOverflow},
      {"4.9E-324", 0x1p-1074},
      {"2.4E-324", 0.0},
      {"&HFFFFFFFF", -1.0},
      {"3.5%", kMismatch},
      // Near the ends of the range, and a classic hard case.
      {"1E23", 0x1.52d02c7e14af6p+76},
      {"2.2250738585072011E-308", 0x0.fffffffffffffp-1022},
      {"2.2250738585072012E-308", 0x1p-1022},
      {"1E308", 1E308},
      {"1E309", kOverflow},
      {"1E-323", 0x1p-1073},
      {"1E-324", 0.0},
  };
  check_cases<double>(kCases, read_number_double);
  EXPECT_FALSE(std::signbit(read_number_double("-0")));
}

// The exact decimal text of m x 2^e.
std::string exact_decimal(std::uint64_t m, int e) {
  std::string digits = std::to_string(m);  // most significant first
  for (int i = 0; i < std::abs(e); ++i) {
    unsigned carry = 0;
    for (auto it = digits.rbegin(); it != digits.rend(); ++it) {
      carry += static_cast<unsigned>(*it - '0') * (e > 0 ? 2U : 5U);
      *it = static_cast<char>('0' + carry % 10);
      carry /= 10;
    }
    if (carry != 0) digits.insert(digits.begin(), static_cast<char>('0' + carry));
  }
  return e < 0 ? digits + "E-" + std::to_string(-e) : digits;
}

TEST(NumberReader, RoundsHalfwayValuesToEven) {
  constexpr std::uint64_t k2p53 = std::uint64_t{1} << 53;
  const std::string above_max = exact_decimal(2 * k2p53 - 1, 970);  // DBL_MAX + half its step
  std::string below_above_max = above_max;
  ASSERT_NE(below_above_max.back(), '0');
  --below_above_max.back();
  const std::string half_min = exact_decimal(1, -1075);  // half the smallest subnormal
  const std::string over_half_min = half_min.substr(0, half_min.find('E')) + "1E-1076";
  const std::array<std::string, 7> texts = {
      above_max, below_above_max, half_min, over_half_min, exact_decimal(3, -1075),
      exact_decimal(k2p53 + 1, 10), exact_decimal(k2p53 + 3, 10)};
  const Case<double> cases[] = {
      {texts[0], kOverflow},
      {texts[1], DBL_MAX},
      {texts[2], 0.0},
      {texts[3], 0x1p-1074},
      {texts[4], 0x1p-1073},
      {texts[5], 0x1p63},
      {texts[6], static_cast<double>(k2p53 + 4) * 0x1p10},
  };
  check_cases<double>(cases, read_number_double);
}

TEST(NumberReader, HandlesVeryLongDigitRuns) {
  const std::string zeros(100'000, '0');
  const std::string nines(100'000, '9');
  EXPECT_THROW(read_number_double("1" + zeros), RuntimeError);
  EXPECT_EQ(read_number_double("1" + zeros + "E-100000"), 1.0);
  EXPECT_EQ(read_number_double("0." + zeros + "1E100001"), 1.0);
  EXPECT_EQ(read_number_double("0." + std::string(100'000, '3')), 1.0 / 3.0);
  // Digits far beyond the precision still decide a rounding that is otherwise a tie.
  EXPECT_EQ(read_number_double("9007199254740993." + zeros + "1"), 9007199254740994.0);
  EXPECT_EQ(read_number_double("922337203685477.5807" + zeros + "@"), 922337203685477.5807);
  EXPECT_THROW(read_number_double("922337203685477.5807" + zeros + "1@"), RuntimeError);
  EXPECT_EQ(read_number_double("1E" + zeros + "1"), 10.0);
  EXPECT_THROW(read_number_double("1E" + nines), RuntimeError);
  EXPECT_EQ(read_number_double("1E-" + nines), 0.0);
  EXPECT_EQ(read_number_double("0E" + nines), 0.0);
  EXPECT_EQ(read_number_double("&H" + zeros + "FFFF"), -1.0);
}

}  // namespace
}  // namespace kistwart
