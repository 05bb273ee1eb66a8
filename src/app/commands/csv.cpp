#include "app/commands/csv.h"

#include <utility>

namespace kistwart {
namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// Reads one record after another through the text, counting lines as it goes.
class CsvReader {
 public:
  explicit CsvReader(std::string_view text) : text_(text) {
    if (text_.starts_with(kByteOrderMark)) at_ = kByteOrderMark.size();
  }

  bool done() const { return at_ >= text_.size(); }

  CsvRecord record() {
    CsvRecord record{line_, {}};
    for (;;) {
      record.fields.push_back(peek() == '"' ? quoted_field() : plain_field());
      if (done()) return record;
      const char separator = text_[at_++];
      if (separator == ',') continue;  // a comma at the very end leaves one more field, empty
      if (separator == '\r') ++at_;  // the line feed that plain_field made sure of
      ++line_;
      return record;
    }
  }

 private:
  char peek() const { return done() ? '\0' : text_[at_]; }

  std::string plain_field() {
    const std::size_t start = at_;
    while (!done()) {
      const char c = text_[at_];
      if (c == ',' || c == '\n') break;
      if (c == '\r') {
        if (at_ + 1 < text_.size() && text_[at_ + 1] == '\n') break;
        throw LineError(line_, "a carriage return without a line feed");
      }
      if (c == '"') throw LineError(line_, "a quote inside a field that does not start with one");
      ++at_;
    }
    return std::string(text_.substr(start, at_ - start));
  }

  std::string quoted_field() {
    const int opened = line_;
    std::string field;
    for (++at_;; ++at_) {
      if (done()) throw LineError(opened, "a quoted field that is never closed");
      const char c = text_[at_];
      if (c == '"') {
        if (peek_after() != '"') break;
        ++at_;  // a doubled quote is one quote
      } else if (c == '\n') {
        ++line_;
      }
      field += c;
    }
    ++at_;  // past the closing quote
    const char after = peek();
    const bool line_end = after == '\n' || (after == '\r' && peek_after() == '\n');
    if (!done() && after != ',' && !line_end) throw LineError(line_, "text after a closing quote");
    return field;
  }

  char peek_after() const { return at_ + 1 < text_.size() ? text_[at_ + 1] : '\0'; }

  std::string_view text_;
  std::size_t at_ = 0;
  int line_ = 1;
};

}  // namespace

std::string csv_field(std::string_view text) {
  if (text.find_first_of(",\"\r\n") == std::string_view::npos) return std::string(text);
  std::string quoted = "\"";
  for (char c : text) {
    if (c == '"') quoted += '"';
    quoted += c;
  }
  quoted += '"';
  return quoted;
}

std::string csv_line(std::initializer_list<std::string_view> fields) {
  std::string line;
  bool first = true;
  for (std::string_view field : fields) {
    if (!std::exchange(first, false)) line += ',';
    line += csv_field(field);
  }
  line += '\n';
  return line;
}

std::vector<CsvRecord> read_csv(std::string_view text) {
  std::vector<CsvRecord> records;
  CsvReader reader(text);
  while (!reader.done()) records.push_back(reader.record());
  while (!records.empty() && records.back().blank()) records.pop_back();
  return records;
}

}  // namespace kistwart
