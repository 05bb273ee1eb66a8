#pragma once
// Comma-separated values as RFC 4180 has them: written with LF line ends, read as spreadsheets
// of every locale write them (a comma, a semicolon or a tab between the fields, CRLF or LF,
// quoted fields, a byte-order mark, UTF-8, UTF-16 or Windows-1252, blank lines at the end).

#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/error.h"

namespace kistwart {

// A field as written: in quotes, its quotes doubled, where it holds the separator, a quote or a
// line break.
std::string csv_field(std::string_view text, char separator = ',');

// The fields joined by the separator, each as csv_field writes it, ended by LF.
std::string csv_line(std::initializer_list<std::string_view> fields, char separator = ',');

// How a file's bytes were read: as they are, or turned into UTF-8 from what a spreadsheet saved.
enum class TextEncoding { kUtf8, kUtf16, kWindows1252 };

struct DecodedText {
  std::string text;  // UTF-8, without a byte-order mark
  TextEncoding encoding = TextEncoding::kUtf8;
};

// The bytes as UTF-8 text: UTF-16 where a byte-order mark says so, else UTF-8 where they are
// valid UTF-8, else Windows-1252, the code page that spreadsheets save in on Western Windows.
DecodedText decode_text(std::string_view bytes);

// "Windows-1252" and the like, for a message.
std::string_view encoding_name(TextEncoding encoding);

// The separator a first line "sep=;" names, as a spreadsheet writes it to say which it took:
// that line is no record. None where the text has no such line.
std::optional<char> separator_hint(std::string_view text);

// The separator of a CSV, from its first line: the most frequent of comma, semicolon and tab
// outside quotes, a comma where none is there or two are as frequent.
char csv_separator(std::string_view text);

struct CsvRecord {
  int line = 0;  // where the record starts; a quoted line break makes a record span lines
  std::vector<std::string> fields;

  // A line with nothing on it.
  bool blank() const { return fields.size() == 1 && fields[0].empty(); }
};

// Every record of the text, blank lines at its end left out. Throws LineError where the text is
// not CSV: a quoted field never closed, text after a closing quote, a quote inside a field that
// is not quoted, a carriage return that no line feed follows.
std::vector<CsvRecord> read_csv(std::string_view text, char separator = ',');

}  // namespace kistwart
