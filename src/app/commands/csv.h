#pragma once
// Comma-separated values as RFC 4180 has them: written with LF line ends, read as spreadsheets
// write them (CRLF or LF, quoted fields, a byte-order mark, blank lines at the end).

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "platform/error.h"

namespace kistwart {

// A field as written: in quotes, its quotes doubled, where it holds a comma, a quote or a line break.
std::string csv_field(std::string_view text);

// The fields joined by commas, each as csv_field writes it, ended by LF.
std::string csv_line(std::initializer_list<std::string_view> fields);


struct CsvRecord {
  int line = 0;  // where the record starts; a quoted line break makes a record span lines
  std::vector<std::string> fields;

  // A line with nothing on it.
  bool blank() const { return fields.size() == 1 && fields[0].empty(); }
};

// Every record of the text, blank lines at its end left out. Throws LineError where the text is
// not CSV: a quoted field never closed, text after a closing quote, a quote inside a field that
// is not quoted, a carriage return that no line feed follows.
std::vector<CsvRecord> read_csv(std::string_view text);

}  // namespace kistwart
