#include "app/commands/csv.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/line_errors.h"

namespace kistwart {
namespace {

using Fields = std::vector<std::string>;

TEST(Csv, FieldsAreQuotedOnlyWhereTheyMustBe) {
  const std::pair<std::string_view, std::string_view> cases[] = {
      {"Laser Rifle", "Laser Rifle"},
      {"", ""},
      {"a,b", "\"a,b\""},
      {"say \"hi\"", "\"say \"\"hi\"\"\""},
      {"two\nlines", "\"two\nlines\""},
      {"cr\r", "\"cr\r\""},
      {"Näher 'x'", "Näher 'x'"},
  };
  for (auto [text, written] : cases) EXPECT_EQ(csv_field(text), written) << text;
  EXPECT_EQ(csv_line({"1", "Rhein, Main", "32", "", "8"}), "1,\"Rhein, Main\",32,,8\n");
}

TEST(Csv, ReadsWhatSpreadsheetsWrite) {
  const struct {
    std::string_view name;
    std::string text;
    std::vector<Fields> records;
    std::vector<int> lines;
  } cases[] = {
      {"LF", "a,b\n1,2\n", {{"a", "b"}, {"1", "2"}}, {1, 2}},
      {"CRLF and a byte-order mark", "\xEF\xBB\xBF" "a,b\r\n1,2\r\n", {{"a", "b"}, {"1", "2"}}, {1, 2}},
      {"no line end at the end", "a,b\n1,2", {{"a", "b"}, {"1", "2"}}, {1, 2}},
      {"blank lines at the end", "a\n1\n\r\n\n", {{"a"}, {"1"}}, {1, 2}},
      {"a blank line inside stays", "a\n\n1\n", {{"a"}, {""}, {"1"}}, {1, 2, 3}},
      {"quoted fields, doubled quotes", "\"a\",\"b \"\"c\"\"\",\"\"\n", {{"a", "b \"c\"", ""}}, {1}},
      {"a quoted line break spans lines", "\"x\r\ny\",1\nnext\n", {{"x\r\ny", "1"}, {"next"}}, {1, 3}},
      {"empty fields and a comma at the end", ",a,\n", {{"", "a", ""}}, {1}},
      {"nothing", "", {}, {}},
  };
  for (const auto& c : cases) {
    const std::vector<CsvRecord> records = read_csv(c.text);
    ASSERT_EQ(records.size(), c.records.size()) << c.name;
    for (std::size_t i = 0; i < records.size(); ++i) {
      EXPECT_EQ(records[i].fields, c.records[i]) << c.name << ", record " << i;
      EXPECT_EQ(records[i].line, c.lines[i]) << c.name << ", record " << i;
    }
  }
}

TEST(Csv, TextThatIsNotCsvNamesItsLine) {
  testing::expect_line_errors(
      {
          {"a\n\"open,\n\n", 2, "a quoted field that is never closed"},
          {"a\n\"x\"y,1\n", 2, "text after a closing quote"},
          {"a\n\"x\"\r1\n", 2, "text after a closing quote"},
          {"a\nb\nx\"y\n", 3, "a quote inside a field that does not start with one"},
          {"a\rb\n", 1, "a carriage return without a line feed"},
      },
      [](std::string_view text) { read_csv(text); });
}

}  // namespace
}  // namespace kistwart
