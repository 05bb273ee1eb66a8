// The program's whole data stream: the item entries, then the closing text's stored values.

#include "app/closing/program_data.h"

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
#include "savegame/data_stream.h"

namespace kistwart {
namespace {

using testing::read_error;

TEST(ProgramData, StartsWithTheItemEntries) {
  const auto data = program_data();
  const auto items = item_entries();
  ASSERT_GT(data.size(), items.size());
  EXPECT_TRUE(std::equal(items.begin(), items.end(), data.begin()));
  EXPECT_EQ(items.back(), "XXX");
}

TEST(ProgramData, EndsWithTheEndMarker) {
  DataStream stream(program_data());
  std::string_view last;
  for (std::size_t i = 0; i < program_data().size(); ++i) last = stream.read();
  EXPECT_EQ(last, "FF");
  EXPECT_EQ(read_error(stream), "Out of DATA");
}

// The closing values: the entries after "XXX" up to the end marker, which is not among them.
std::vector<std::string_view> closing_values() {
  const auto data = program_data();
  auto at = std::find(data.begin(), data.end(), "XXX");
  if (at == data.end()) return {};
  auto end = std::find(++at, data.end(), "FF");
  return {at, end};
}

TEST(ClosingText, ValuesAreTwoUpperCaseHexDigitsBelowTheEndMarker) {
  const auto values = closing_values();
  EXPECT_EQ(values.size(), 1264U);
  for (std::size_t i = 0; i < values.size(); ++i) {
    const std::string_view v = values[i];
    const bool hex = v.size() == 2 && std::all_of(v.begin(), v.end(), [](char c) {
      return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F');
    });
    EXPECT_TRUE(hex && v != "FF") << "value " << i << " is \"" << v << "\"";
  }
}

// The closing screen's unscrambling: code (v - k) XOR k, the counter k set back to 0 on reaching
// the period. Codes outside 0-255 would end the closing screen, so they fail here.
std::string decode(const std::vector<std::string_view>& values) {
  std::string text;
  int k = 0;
  for (std::string_view v : values) {
    if (k == kClosingPeriod) k = 0;
    const int code = (std::stoi(std::string(v), nullptr, 16) - k) ^ k;
    EXPECT_TRUE(code >= 0 && code <= 255) << "code " << code << " at " << text.size();
    text += static_cast<char>(code);
    ++k;
  }
  return text;
}

// The text as the program holds it: an LF, then the plain file's lines in CP437 joined by CR LF.
std::string expected_text() {
  const std::string path = std::string(KISTWART_SOURCE_DIR) + "/src/app/closing/closing_text.txt";
  std::ifstream in(path, std::ios::binary);
  const std::string plain((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_FALSE(plain.empty()) << "closing_text.txt not found or empty";
  std::string text = "\n";
  std::size_t start = 0;
  for (bool first = true; start < plain.size(); first = false) {
    std::size_t end = plain.find('\n', start);
    if (end == std::string::npos) end = plain.size();
    std::string line = plain.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (!first) text += "\r\n";
    text += utf8_to_cp437(line);
    start = end + 1;
  }
  return text;
}

TEST(ClosingText, StoredFormDecodesToTheTextFile) {
  const std::string decoded = decode(closing_values());
  const std::string expected = expected_text();
  const auto [got, want] =
      std::mismatch(decoded.begin(), decoded.end(), expected.begin(), expected.end());
  const auto at = static_cast<std::size_t>(got - decoded.begin());
  EXPECT_TRUE(got == decoded.end() && want == expected.end())
      << "first difference at " << at << " of " << decoded.size() << " and " << expected.size()
      << " characters, decoded from there: \"" << cp437_to_utf8(decoded.substr(at, 20)) << "\"";
}

TEST(ClosingText, FitsTheScreenFromRow15) {
  const std::string text = decode(closing_values());
  ASSERT_FALSE(text.empty());
  EXPECT_EQ(text[0], '\n') << "the first character, never shown, stands for the line end before";
  // An empty line takes no row; a line is shown with its leading blanks removed.
  std::size_t rows = 0;
  std::size_t line_number = 0;
  for (std::size_t start = 1; start <= text.size(); ++line_number) {
    std::size_t end = text.find("\r\n", start);
    if (end == std::string::npos) end = text.size();
    const std::string_view line = std::string_view(text).substr(start, end - start);
    start = end + 2;
    if (line.empty()) continue;
    ++rows;
    const std::size_t blanks = std::min(line.size(), line.find_first_not_of(' '));
    EXPECT_LE(line.size() - blanks, 78U) << "line " << line_number + 1;
  }
  EXPECT_LE(rows, 34U);
}

}  // namespace
}  // namespace kistwart
