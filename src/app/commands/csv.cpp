#include "app/commands/csv.h"

#include <array>
#include <cstdint>
#include <utility>

#include "platform/display/cp437.h"

namespace kistwart {
namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
constexpr char32_t kReplacement = 0xFFFD;

// Windows-1252's bytes 0x80-0x9F; the five it leaves open stand for themselves, as Windows reads them.
constexpr std::array<char16_t, 32> kWindows1252High = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// The length of the UTF-8 character at `at`, or 0 where none starts there: overlong forms,
// surrogates and code points past U+10FFFF are none.
std::size_t utf8_length(std::string_view text, std::size_t at) {
  const auto byte = [&](std::size_t i) { return static_cast<std::uint8_t>(text[i]); };
  const std::uint8_t lead = byte(at);
  if (lead < 0x80) return 1;
  const std::size_t length = lead >= 0xC2 && lead <= 0xDF ? 2 : lead >= 0xE0 && lead <= 0xEF ? 3
                           : lead >= 0xF0 && lead <= 0xF4 ? 4 : 0;
  if (length == 0 || at + length > text.size()) return 0;
  for (std::size_t i = 1; i < length; ++i) {
    if ((byte(at + i) & 0xC0) != 0x80) return 0;
  }
  const std::uint8_t second = byte(at + 1);
  if ((lead == 0xE0 && second < 0xA0) || (lead == 0xED && second > 0x9F) || (lead == 0xF0 && second < 0x90) ||
      (lead == 0xF4 && second > 0x8F)) {
    return 0;
  }
  return length;
}

bool valid_utf8(std::string_view text) {
  for (std::size_t at = 0; at < text.size();) {
    const std::size_t length = utf8_length(text, at);
    if (length == 0) return false;
    at += length;
  }
  return true;
}

std::string from_windows_1252(std::string_view bytes) {
  std::string text;
  for (char c : bytes) {
    const auto byte = static_cast<std::uint8_t>(c);
    append_utf8(text, byte >= 0x80 && byte <= 0x9F ? kWindows1252High[byte - 0x80] : char32_t{byte});
  }
  return text;
}

// UTF-16 after its byte-order mark; a lone surrogate or a last odd byte reads as U+FFFD.
std::string from_utf16(std::string_view bytes, bool big_endian) {
  const auto unit = [&](std::size_t at) {
    const auto first = static_cast<std::uint8_t>(bytes[at]);
    const auto second = static_cast<std::uint8_t>(bytes[at + 1]);
    return static_cast<char32_t>(big_endian ? first << 8 | second : second << 8 | first);
  };
  std::string text;
  std::size_t at = 2;
  for (; at + 1 < bytes.size(); at += 2) {
    const char32_t u = unit(at);
    if (u >= 0xD800 && u <= 0xDBFF && at + 3 < bytes.size()) {
      const char32_t low = unit(at + 2);
      if (low >= 0xDC00 && low <= 0xDFFF) {
        append_utf8(text, 0x10000 + ((u - 0xD800) << 10) + (low - 0xDC00));
        at += 2;
        continue;
      }
    }
    append_utf8(text, u >= 0xD800 && u <= 0xDFFF ? kReplacement : u);
  }
  if (at < bytes.size()) append_utf8(text, kReplacement);
  return text;
}

// Reads one record after another through the text, counting lines as it goes.
class CsvReader {
 public:
  CsvReader(std::string_view text, char separator) : text_(text), separator_(separator) {
    if (text_.starts_with(kByteOrderMark)) at_ = kByteOrderMark.size();
  }

  bool done() const { return at_ >= text_.size(); }

  CsvRecord record() {
    CsvRecord record{line_, {}};
    for (;;) {
      record.fields.push_back(peek() == '"' ? quoted_field() : plain_field());
      if (done()) return record;
      const char separator = text_[at_++];
      if (separator == separator_) continue;  // one at the very end leaves one more field, empty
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
      if (c == separator_ || c == '\n') break;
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
    if (!done() && after != separator_ && !line_end) throw LineError(line_, "text after a closing quote");
    return field;
  }

  char peek_after() const { return at_ + 1 < text_.size() ? text_[at_ + 1] : '\0'; }

  std::string_view text_;
  char separator_;
  std::size_t at_ = 0;
  int line_ = 1;
};

}  // namespace

std::string csv_field(std::string_view text, char separator) {
  const char special[] = {separator, '"', '\r', '\n'};
  if (text.find_first_of(std::string_view(special, std::size(special))) == std::string_view::npos) {
    return std::string(text);
  }
  std::string quoted = "\"";
  for (char c : text) {
    if (c == '"') quoted += '"';
    quoted += c;
  }
  quoted += '"';
  return quoted;
}

std::string csv_line(std::initializer_list<std::string_view> fields, char separator) {
  std::string line;
  bool first = true;
  for (std::string_view field : fields) {
    if (!std::exchange(first, false)) line += separator;
    line += csv_field(field, separator);
  }
  line += '\n';
  return line;
}

DecodedText decode_text(std::string_view bytes) {
  if (bytes.starts_with("\xFF\xFE") || bytes.starts_with("\xFE\xFF")) {
    return {from_utf16(bytes, bytes[0] == '\xFE'), TextEncoding::kUtf16};
  }
  if (bytes.starts_with(kByteOrderMark)) bytes.remove_prefix(kByteOrderMark.size());
  if (valid_utf8(bytes)) return {std::string(bytes), TextEncoding::kUtf8};
  return {from_windows_1252(bytes), TextEncoding::kWindows1252};
}

std::string_view encoding_name(TextEncoding encoding) {
  switch (encoding) {
    case TextEncoding::kUtf8: return "UTF-8";
    case TextEncoding::kUtf16: return "UTF-16";
    case TextEncoding::kWindows1252: return "Windows-1252";
  }
  return "";
}

std::optional<char> separator_hint(std::string_view text) {
  constexpr std::string_view kHint = "sep=";
  if (!text.starts_with(kHint) || text.size() < kHint.size() + 2) return std::nullopt;
  const char separator = text[kHint.size()];
  const std::string_view end = text.substr(kHint.size() + 1);
  if (std::string_view(",;\t").find(separator) == std::string_view::npos) return std::nullopt;
  if (!end.starts_with('\n') && !end.starts_with("\r\n")) return std::nullopt;
  return separator;
}

char csv_separator(std::string_view text) {
  constexpr std::string_view kSeparators = ",;\t";  // by rank where two are as frequent
  std::array<int, kSeparators.size()> seen{};
  bool quoted = false;
  for (char c : text) {
    if (c == '"') quoted = !quoted;  // a doubled quote goes out and in again
    if (quoted) continue;
    if (c == '\n') break;
    const std::size_t which = kSeparators.find(c);
    if (which != std::string_view::npos) ++seen[which];
  }
  std::size_t best = 0;
  for (std::size_t i = 1; i < seen.size(); ++i) {
    if (seen[i] > seen[best]) best = i;
  }
  return kSeparators[best];
}

std::vector<CsvRecord> read_csv(std::string_view text, char separator) {
  std::vector<CsvRecord> records;
  CsvReader reader(text, separator);
  while (!reader.done()) records.push_back(reader.record());
  while (!records.empty() && records.back().blank()) records.pop_back();
  return records;
}

}  // namespace kistwart
