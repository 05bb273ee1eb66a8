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
  EXPECT_EQ(csv_line({"1", "Rhein, Main", "a;b", "8"}, ';'), "1;Rhein, Main;\"a;b\";8\n");
  EXPECT_EQ(csv_line({"a\tb", "c,d"}, '\t'), "\"a\tb\"\tc,d\n");
}

TEST(Csv, TheSeparatorIsTheHeaderLinesMostFrequent) {
  const std::pair<std::string_view, char> cases[] = {
      {"base,base_name,item,item_name,count\n", ','},
      {"base;base_name;item;item_name;count\r\n1;a,b,c,d,e,f;2;x;3\n", ';'},
      {"\"base\";\"a,b\";\"item\"\n", ';'},  // the commas are inside quotes
      {"base\tbase_name\titem;x\n", '\t'},
      {"a;b,c\n", ','},  // as frequent: the comma
      {"base\n", ','},
      {"", ','},
  };
  for (auto [text, separator] : cases) EXPECT_EQ(csv_separator(text), separator) << text;
}

TEST(Csv, BytesAreReadAsTheSpreadsheetSavedThem) {
  const struct {
    std::string_view name;
    std::string bytes;
    std::string text;
    TextEncoding encoding;
  } cases[] = {
      {"UTF-8", "Näher 😀", "Näher 😀", TextEncoding::kUtf8},
      {"UTF-8 after its byte-order mark", "\xEF\xBB\xBFNäher", "Näher", TextEncoding::kUtf8},
      {"Windows-1252", "N\xE4her \x80\x81\x9F\xFF", "Näher €\u0081Ÿÿ", TextEncoding::kWindows1252},
      {"an overlong form is no UTF-8", "\xC0\xAF", "À¯", TextEncoding::kWindows1252},
      {"a surrogate is no UTF-8", "\xED\xA0\x80", "í\u00A0€", TextEncoding::kWindows1252},
      {"UTF-8 cut short", "N\xC3", "NÃ", TextEncoding::kWindows1252},
      {"UTF-16 little-endian", std::string("\xFF\xFEN\0\xE4\0\x3D\xD8\x00\xDE", 10), "Nä😀", TextEncoding::kUtf16},
      {"UTF-16 big-endian, a lone surrogate, an odd byte", std::string("\xFE\xFF\0N\xD8\x3D\0a\0", 9), "N\uFFFDa\uFFFD",
       TextEncoding::kUtf16},
  };
  for (const auto& c : cases) {
    const DecodedText decoded = decode_text(c.bytes);
    EXPECT_EQ(decoded.text, c.text) << c.name;
    EXPECT_EQ(decoded.encoding, c.encoding) << c.name;
  }
  EXPECT_EQ(encoding_name(TextEncoding::kWindows1252), "Windows-1252");
}

TEST(Csv, ReadsWhatSpreadsheetsWrite) {
  const struct {
    std::string_view name;
    std::string text;
    std::vector<Fields> records;
    std::vector<int> lines;
    char separator = ',';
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
      {"semicolons, a comma inside a field", "a;\"b;c\";1,5\r\n", {{"a", "b;c", "1,5"}}, {1}, ';'},
      {"tabs", "a\tb c\t\n", {{"a", "b c", ""}}, {1}, '\t'},
  };
  for (const auto& c : cases) {
    const std::vector<CsvRecord> records = read_csv(c.text, c.separator);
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
