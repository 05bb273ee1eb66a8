#include "support/terminal_interpreter.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <utility>

#include "platform/display/cp437.h"

namespace kistwart::testing {
namespace {

// A terminal whose 16 colours are VGA's, in ANSI's order: red, green, yellow (brown), blue, ...
constexpr std::array<int, 16> kAnsiColours = {
    0x000000, 0xAA0000, 0x00AA00, 0xAA5500, 0x0000AA, 0xAA00AA, 0x00AAAA, 0xAAAAAA,
    0x555555, 0xFF5555, 0x55FF55, 0xFFFF55, 0x5555FF, 0xFF55FF, 0x55FFFF, 0xFFFFFF,
};
// What a cell's VGA colour should look like, in VGA's order.
constexpr std::array<int, 16> kVgaColours = {
    0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
    0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF,
};

std::string colour_name(int colour) {
  // The default is -1, which has to be caught before it is formatted as hex digits.
  if (colour == kDefaultColour) return "default";
  char name[8];
  std::snprintf(name, sizeof name, "%06X", colour);
  return name;
}

std::string described(const ShownCell& cell, bool with_fg) {
  return "'" + cell.glyph + "' " + (with_fg ? colour_name(cell.fg) + " on " : "") + colour_name(cell.bg) +
         (cell.blink ? " blinking" : "");
}

// The number of bytes of the UTF-8 character that starts with `lead`; 0 for no lead byte.
std::size_t utf8_length(unsigned char lead) {
  // The leading bits tell the length: 0xE2 masked with 0xF0 is 0xE0, so 3 bytes. A continuation
  // byte such as 0x94 matches no case and gives 0.
  if (lead < 0x80) return 1;
  if ((lead & 0xE0) == 0xC0) return 2;
  if ((lead & 0xF0) == 0xE0) return 3;
  if ((lead & 0xF8) == 0xF0) return 4;
  return 0;
}

}  // namespace

TerminalInterpreter::TerminalInterpreter(Settings settings)
    : settings_(settings),
      cells_(static_cast<std::size_t>(settings.rows * settings.columns)),
      row_(settings.cursor_row),
      column_(settings.cursor_column) {}

ShownCell& TerminalInterpreter::at(int row, int column) {
  // Rows and columns count from 1: with 80 columns, row 2, column 3 is index 82. Nothing is
  // checked here; the cursor moves clamp to the grid to keep the index valid.
  return cells_[static_cast<std::size_t>((row - 1) * settings_.columns + column - 1)];
}

const ShownCell& TerminalInterpreter::cell(int row, int column) const {
  return cells_[static_cast<std::size_t>((row - 1) * settings_.columns + column - 1)];
}

void TerminalInterpreter::fail(std::string what) {
  // Later faults may only follow from the first, so they are dropped.
  if (fault_.empty()) fault_ = std::move(what);
}

void TerminalInterpreter::apply(std::string_view bytes) {
  for (std::size_t at_byte = 0; at_byte < bytes.size() && fault_.empty();) {
    const auto byte = static_cast<unsigned char>(bytes[at_byte]);
    const std::string where = " at byte " + std::to_string(at_byte);
    if (byte == '\r' || byte == '\n') {
      last_glyph_.clear();
      if (byte == '\r' || settings_.newline_returns) column_ = 1;
      if (byte == '\n' && row_ == settings_.rows) fail("LF on the last row scrolls" + where);
      if (byte == '\n') row_ = std::min(row_ + 1, settings_.rows);
      ++at_byte;
    } else if (byte == 0x1b && at_byte + 2 < bytes.size() && bytes[at_byte + 1] == '(') {
      // G0: the DEC line-drawing set or ASCII.
      if (bytes[at_byte + 2] != '0' && bytes[at_byte + 2] != 'B') return fail("an unknown character set" + where);
      line_drawing_ = bytes[at_byte + 2] == '0';
      last_glyph_.clear();
      at_byte += 3;
    } else if (byte == 0x1b) {
      if (at_byte + 1 >= bytes.size() || bytes[at_byte + 1] != '[') return fail("ESC without [" + where);
      std::size_t end = at_byte + 2;
      const bool private_mode = end < bytes.size() && bytes[end] == '?';
      if (private_mode) ++end;
      const std::size_t first = end;
      while (end < bytes.size() && ((bytes[end] >= '0' && bytes[end] <= '9') || bytes[end] == ';')) ++end;
      if (end >= bytes.size()) return fail("unfinished control sequence" + where);
      control_sequence(bytes.substr(first, end - first), bytes[end], private_mode);
      if (!fault_.empty()) fault_ += where;
      at_byte = end + 1;
    } else if (byte < 0x20 || byte == 0x7f) {
      return fail("control byte " + std::to_string(byte) + where);
    } else {
      const std::size_t length = utf8_length(byte);
      if (length == 0 || at_byte + length > bytes.size()) return fail("broken UTF-8" + where);
      if (line_drawing_ && byte >= 0x5F) {
        // Only the box letters: the renderer sends nothing else in that set.
        const std::string_view letters = "jklmnqtuvwx";
        const char* glyphs[] = {"┘", "┐", "┌", "└", "┼", "─", "├", "┤", "┴", "┬", "│"};
        const std::size_t k = letters.find(static_cast<char>(byte));
        if (k == std::string_view::npos) return fail("a byte the line-drawing set garbles" + where);
        print(glyphs[k], 1);
        ++at_byte;
        continue;
      }
      print(std::string(bytes.substr(at_byte, length)), length > 1 && settings_.wide_glyphs ? 2 : 1);
      at_byte += length;
    }
  }
}

void TerminalInterpreter::print(const std::string& glyph, int width) {
  // Even a glyph of width 2 fills one cell; the column it also covers keeps its old content while
  // the cursor passes over it.
  ShownCell& cell = at(row_, column_);
  cell = ShownCell{glyph, fg_, bg_, blink_};
  // No wrapping: the last column takes whatever comes.
  column_ = std::min(column_ + width, settings_.columns);
  last_glyph_ = glyph;
  last_width_ = width;
}

void TerminalInterpreter::control_sequence(std::string_view parameters, char final_byte, bool private_mode) {
  std::vector<int> values;
  for (std::size_t from = 0; from <= parameters.size();) {
    std::size_t to = std::min(parameters.find(';', from), parameters.size());
    values.push_back(to == from ? -1 : std::stoi(std::string(parameters.substr(from, to - from))));
    from = to + 1;
  }
  // A parameter left out, or 0, counts as 1 for moves.
  auto count = [&](std::size_t i) { return i < values.size() && values[i] > 0 ? values[i] : 1; };
  const std::string glyph = std::exchange(last_glyph_, "");
  if (private_mode) {
    if (final_byte != 'h' && final_byte != 'l') fail("unknown private sequence " + std::string(1, final_byte));
    return;
  }
  switch (final_byte) {
    case 'H':
      row_ = std::min(count(0), settings_.rows);
      column_ = std::min(count(1), settings_.columns);
      break;
    case 'G': column_ = std::min(count(0), settings_.columns); break;
    case 'C': column_ = std::min(column_ + count(0), settings_.columns); break;
    case 'D': column_ = std::max(column_ - count(0), 1); break;
    case 'A': row_ = std::max(row_ - count(0), 1); break;
    case 'B': row_ = std::min(row_ + count(0), settings_.rows); break;
    case 'b':
      if (glyph.empty()) return fail("REP not right after a glyph");
      for (int k = 0; k < count(0); ++k) print(glyph, last_width_);
      last_glyph_.clear();
      break;
    case 'J':
      if (values != std::vector<int>{2}) return fail("an erase other than ED 2");
      for (ShownCell& cell : cells_) cell = ShownCell{" ", fg_, settings_.background_erase ? bg_ : kDefaultColour};
      break;
    case 'X':
    case 'K': {
      if (final_byte == 'K' && values != std::vector<int>{-1} && values != std::vector<int>{0}) {
        return fail("an erase other than EL 0");
      }
      const int last = final_byte == 'K' ? settings_.columns : std::min(column_ + count(0) - 1, settings_.columns);
      for (int column = column_; column <= last; ++column) {
        at(row_, column) = ShownCell{" ", fg_, settings_.background_erase ? bg_ : kDefaultColour};
      }
      break;
    }
    case 'm': select_graphic_rendition(values); break;
    default: fail("unknown control sequence " + std::string(1, final_byte));
  }
}

void TerminalInterpreter::select_graphic_rendition(const std::vector<int>& values) {
  for (std::size_t i = 0; i < values.size(); ++i) {
    const int v = values[i];
    // An empty parameter arrives as -1 and resets like 0, so "ESC [ m" restores the defaults.
    if (v <= 0) {
      fg_ = bg_ = kDefaultColour;
      blink_ = false;
    } else if (v == 5 || v == 25) {
      blink_ = v == 5;
    } else if ((v >= 30 && v <= 37) || (v >= 90 && v <= 97)) {
      // The bright colours are the upper half of the table: 31 gives index 1, 91 gives index 9.
      // The backgrounds below map the same way.
      fg_ = kAnsiColours[static_cast<std::size_t>(v >= 90 ? v - 82 : v - 30)];
    } else if ((v >= 40 && v <= 47) || (v >= 100 && v <= 107)) {
      bg_ = kAnsiColours[static_cast<std::size_t>(v >= 100 ? v - 92 : v - 40)];
    } else if ((v == 38 || v == 48) && i + 4 < values.size() && values[i + 1] == 2) {
      // 38;2;255;85;0 gives 0xFF5500. The four values used are then skipped, and the loop's own
      // step moves to the next parameter. Other forms, such as 38;5, fall through to the fault.
      const int rgb = values[i + 2] << 16 | values[i + 3] << 8 | values[i + 4];
      (v == 38 ? fg_ : bg_) = rgb;
      i += 4;
    } else {
      return fail("unknown SGR parameter " + std::to_string(v));
    }
  }
}

std::string TerminalInterpreter::differences(const TextConsole::Cells& frame, int limit) const {
  std::string found;
  int count = 0;
  for (int row = 1; row <= settings_.rows; ++row) {
    for (int column = 1; column <= settings_.columns; ++column) {
      ShownCell expected;
      // Outside the frame `expected` keeps its defaults, a blank in the terminal's own colours.
      // The check also keeps the index into `frame` in range.
      const bool in_frame = row <= TextConsole::kRows && column <= TextConsole::kColumns;
      if (in_frame) {
        const Cell& c = frame[static_cast<std::size_t>((row - 1) * TextConsole::kColumns + column - 1)];
        // A foreground of 16 or more means blinking: 20 is colour 4, 0xAA0000, with blink set.
        expected = ShownCell{std::string(cp437_glyph(c.ch)), kVgaColours[c.fg % 16u], kVgaColours[c.bg % 8u],
                             c.fg >= 16};
      }
      const ShownCell& shown = cell(row, column);
      const bool blank = expected.glyph == " ";
      if (shown.glyph == expected.glyph && shown.bg == expected.bg && shown.blink == expected.blink &&
          (blank || shown.fg == expected.fg)) {
        continue;
      }
      // The count goes up before the line is added, so with a limit of 8 the ninth difference ends
      // the search with "...".
      if (++count > limit) return found + "...\n";
      found += "row " + std::to_string(row) + ", column " + std::to_string(column) + ": " +
               described(shown, !blank) + ", not " + described(expected, !blank) + "\n";
    }
  }
  return found;
}

}  // namespace kistwart::testing
