#include "savegame/names_file.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/line_errors.h"

namespace kistwart {
namespace {

// 96 names "item 0" .. "item 95", one a line, each ended by `ending`.
std::string names_text(std::string_view ending = "\n") {
  std::string text;
  for (int i = 0; i < kItemCount; ++i) text += "item " + std::to_string(i) + std::string(ending);
  return text;
}

// The same with line `line` (from 1) replaced by `name`.
std::string with_line(int line, std::string_view name) {
  std::string text;
  for (int i = 0; i < kItemCount; ++i) text += (i + 1 == line ? std::string(name) : "item " + std::to_string(i)) + "\n";
  return text;
}

TEST(NamesFile, ReadsWhatEditorsWrite) {
  const std::string plain = names_text();
  const std::string forms[] = {
      plain,
      names_text("\r\n"),
      "\xEF\xBB\xBF" + plain,
      plain.substr(0, plain.size() - 1),  // no line end after the last name
      plain + "\n\r\n  \n",                // blank lines after it
  };
  for (const std::string& content : forms) {
    const ItemNames names = read_names_file(content);
    EXPECT_EQ(names[0], "item 0_____________________");
    EXPECT_EQ(names[95], "item 95____________________");
    EXPECT_EQ(names[96], "");
  }
}

TEST(NamesFile, NamesAreCodePage437AndCountCharacters) {
  // 27 characters, 5 of them two bytes long in UTF-8: it fits.
  const ItemNames names = read_names_file(with_line(3, "Granate mit Näherungszünder") + "");
  EXPECT_EQ(names[2], "Granate mit N\x84herungsz\x81nder");
  // The 11 characters become 11 bytes, and 16 underscores bring them to 27. Filling by UTF-8
  // length would stop short, as É, Ω and ½ take two bytes each.
  EXPECT_EQ(read_names_file(with_line(1, "Élan, \"Ω\" ½"))[0], "\x90lan, \"\xEA\" \xAB________________");
}

TEST(NamesFile, ErrorsNameTheLineAndWhy) {
  testing::expect_line_errors(
      {
          {with_line(5, "twenty-eight characters long"), 5, "too long: 28 characters, at most 27"},
          {with_line(7, "Euro \xE2\x82\xAC"), 7, "U+20AC is not a character of code page 437"},
          {with_line(8, "tab\there"), 8, "U+0009 is not a character of code page 437"},
          {with_line(9, "Latin-1 \xE4"), 9, "not UTF-8"},
          {with_line(10, "overlong \xC0\xAF"), 10, "not UTF-8"},
          {with_line(11, ""), 11, "no name: every item needs one"},
          {names_text().substr(0, names_text().find("item 95")), 96, "missing: the file ends after 95 names, and 96 are needed"},
          {"", 1, "missing: the file ends after 0 names, and 96 are needed"},
          {names_text() + "one more\n", 97, "more than 96 names"},
      },
      [](std::string_view content) { read_names_file(content); });
}

}  // namespace
}  // namespace kistwart
