#pragma once
// Comma-separated values as RFC 4180 has them: written with LF line ends, read as spreadsheets
// write them (CRLF or LF, quoted fields, a byte-order mark, blank lines at the end).

#include <exception>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace kistwart {

// A field as written: in quotes, its quotes doubled, where it holds a comma, a quote or a line break.
std::string csv_field(std::string_view text);

// The fields joined by commas, each as csv_field writes it, ended by LF.
std::string csv_line(std::initializer_list<std::string_view> fields);

// What is wrong on a line of a text read by the program (lines count from 1).
class LineError : public std::exception {
 public:
  LineError(int line, std::string why) : line_(line), why_(std::move(why)) {}
  int line() const { return line_; }
  const std::string& why() const { return why_; }
  const char* what() const noexcept override { return why_.c_str(); }

 private:
  int line_;
  std::string why_;
};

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
