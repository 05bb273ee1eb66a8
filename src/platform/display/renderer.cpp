#include "platform/display/renderer.h"

#include <algorithm>
#include <cstring>
#include <string_view>

#include "platform/display/cp437.h"

namespace kistwart {
namespace {

constexpr std::array<std::array<int, 3>, 16> kPalette = {{
    {0x00, 0x00, 0x00}, {0x00, 0x00, 0xAA}, {0x00, 0xAA, 0x00}, {0x00, 0xAA, 0xAA},
    {0xAA, 0x00, 0x00}, {0xAA, 0x00, 0xAA}, {0xAA, 0x55, 0x00}, {0xAA, 0xAA, 0xAA},
    {0x55, 0x55, 0x55}, {0x55, 0x55, 0xFF}, {0x55, 0xFF, 0x55}, {0x55, 0xFF, 0xFF},
    {0xFF, 0x55, 0x55}, {0xFF, 0x55, 0xFF}, {0xFF, 0xFF, 0x55}, {0xFF, 0xFF, 0xFF},
}};

// VGA orders its colours blue-green-red, ANSI red-green-blue.
constexpr std::array<int, 8> kAnsiOf = {0, 4, 2, 6, 1, 5, 3, 7};

// Some terminals (mlterm) drop an SGR sequence of more parameters than this.
constexpr int kMaxSgrParameters = 10;

// Re-sending a few unchanged cells is cheaper than a cursor move over them.
constexpr int kMaxReprint = 4;

void append_number(std::string& out, int n) { out += std::to_string(n); }

void append_rgb(std::string& out, int prefix, int color) {
  append_number(out, prefix);
  out += ";2";
  for (int component : kPalette[static_cast<std::size_t>(color)]) {
    out += ';';
    append_number(out, component);
  }
}

}  // namespace

ColorMode color_mode_from_env(const char* colorterm, const char* sty) {
  // GNU screen drops 24-bit colour, whatever the terminal around it has.
  if (sty != nullptr && *sty != '\0') return ColorMode::kAnsi16;
  if (colorterm == nullptr) return ColorMode::kAnsi16;
  std::string_view value(colorterm);
  return value == "truecolor" || value == "24bit" ? ColorMode::kTrueColor : ColorMode::kAnsi16;
}

void draw_pointer(TextConsole::Cells& frame, int row, int column) {
  if (row < 1 || row > TextConsole::kRows || column < 1 || column > TextConsole::kColumns) return;
  Cell& cell = frame[static_cast<std::size_t>((row - 1) * TextConsole::kColumns + column - 1)];
  cell.fg = static_cast<std::uint8_t>(7 - cell.fg % 8);
  cell.bg = static_cast<std::uint8_t>(7 - cell.bg % 8);
}

std::uint16_t vga_attribute(const Cell& cell) {
  return static_cast<std::uint16_t>((cell.fg & 0x0F) | ((cell.bg & 0x07) << 4));
}

void CellRectangle::take_in(int row, int column) {
  if (empty()) {
    top = bottom = row;
    left = right = column;
    return;
  }
  top = std::min(top, row);
  bottom = std::max(bottom, row);
  left = std::min(left, column);
  right = std::max(right, column);
}

void Renderer::set_size(int rows, int columns) {
  rows_ = rows;
  columns_ = columns;
  invalidate();
}

void Renderer::invalidate() {
  known_.fill(false);
  all_known_ = false;
  attributes_known_ = false;
  cursor_row_ = cursor_column_ = 0;
}

Renderer::Attributes Renderer::attributes_of(const Cell& cell) {
  return Attributes{cell.fg % 16, cell.bg % 8, cell.fg >= 16};
}

bool Renderer::unchanged(const TextConsole::Cells& frame, std::size_t i) const {
  return known_[i] && front_[i] == frame[i];
}

bool Renderer::all_unchanged(const TextConsole::Cells& frame) const {
  // The common case, a flush with nothing new, costs one comparison.
  return all_known_ && std::memcmp(frame.data(), front_.data(), sizeof frame) == 0;
}

void Renderer::render(const TextConsole::Cells& frame, std::string& out) {
  if (all_unchanged(frame)) return;
  const int rows = std::min(rows_, TextConsole::kRows);
  const int columns = std::min(columns_, TextConsole::kColumns);
  for (int row = 1; row <= rows; ++row) {
    for (int column = 1; column <= columns; ++column) {
      auto i = static_cast<std::size_t>((row - 1) * TextConsole::kColumns + column - 1);
      if (unchanged(frame, i)) continue;
      const Cell& cell = frame[i];
      move_to(frame, row, column, out);
      set_attributes(attributes_of(cell), out);
      const std::string_view glyph = cp437_glyph(cell.ch);
      out += glyph;
      front_[i] = cell;
      known_[i] = true;
      // Never trust the terminal's idea of a non-ASCII glyph's width: place the next cell anew.
      if (glyph.size() == 1 && column < columns_) {
        cursor_row_ = row;
        cursor_column_ = column + 1;
      } else {
        cursor_row_ = cursor_column_ = 0;
      }
    }
  }
  all_known_ = rows == TextConsole::kRows && columns == TextConsole::kColumns;
}

CellRectangle Renderer::update(const TextConsole::Cells& frame) {
  CellRectangle changed;
  if (all_unchanged(frame)) return changed;
  const int rows = std::min(rows_, TextConsole::kRows);
  const int columns = std::min(columns_, TextConsole::kColumns);
  for (int row = 1; row <= rows; ++row) {
    for (int column = 1; column <= columns; ++column) {
      auto i = static_cast<std::size_t>((row - 1) * TextConsole::kColumns + column - 1);
      if (unchanged(frame, i)) continue;
      changed.take_in(row, column);
      front_[i] = frame[i];
      known_[i] = true;
    }
  }
  all_known_ = rows == TextConsole::kRows && columns == TextConsole::kColumns;
  return changed;
}

void Renderer::move_to(const TextConsole::Cells& frame, int row, int column, std::string& out) {
  if (cursor_row_ == row && cursor_column_ == column) return;
  if (cursor_row_ == row && cursor_column_ < column) {
    int gap = column - cursor_column_;
    if (gap <= kMaxReprint) {
      // Cells skipped over are unchanged, so sending them again costs one byte each if they are
      // plain ASCII in the current colours.
      bool reprintable = attributes_known_;
      auto first = static_cast<std::size_t>((row - 1) * TextConsole::kColumns + cursor_column_ - 1);
      for (int k = 0; reprintable && k < gap; ++k) {
        const Cell& cell = frame[first + static_cast<std::size_t>(k)];
        reprintable = cp437_glyph(cell.ch).size() == 1 && attributes_of(cell) == current_;
      }
      if (reprintable) {
        for (int k = 0; k < gap; ++k) out += cp437_glyph(frame[first + static_cast<std::size_t>(k)].ch);
        cursor_column_ = column;
        return;
      }
    }
    out += "\x1b[";
    if (gap > 1) append_number(out, gap);
    out += 'C';
  } else {
    out += "\x1b[";
    if (row != 1 || column != 1) append_number(out, row);
    if (column != 1) {
      out += ';';
      append_number(out, column);
    }
    out += 'H';
  }
  cursor_row_ = row;
  cursor_column_ = column;
}

void Renderer::set_attributes(const Attributes& wanted, std::string& out) {
  if (attributes_known_ && wanted == current_) return;
  // Each change whole in one sequence, and no sequence longer than some terminals take.
  std::string sequence;
  int count = 0;
  auto add = [&](int parameters, auto&& append) {
    if (count + parameters > kMaxSgrParameters) {
      out += "\x1b[" + sequence + 'm';
      sequence.clear();
      count = 0;
    }
    if (count > 0) sequence += ';';
    append(sequence);
    count += parameters;
  };
  const bool all = !attributes_known_;
  const bool rgb = mode_ == ColorMode::kTrueColor;
  if (all) add(1, [](std::string& s) { s += '0'; });
  if (all ? wanted.blink : wanted.blink != current_.blink) {
    add(1, [&](std::string& s) { s += wanted.blink ? "5" : "25"; });
  }
  if (all || wanted.fg != current_.fg) {
    add(rgb ? 5 : 1, [&](std::string& s) {
      if (rgb) {
        append_rgb(s, 38, wanted.fg);
      } else {
        append_number(s, (wanted.fg < 8 ? 30 : 90) + kAnsiOf[static_cast<std::size_t>(wanted.fg % 8)]);
      }
    });
  }
  if (all || wanted.bg != current_.bg) {
    add(rgb ? 5 : 1, [&](std::string& s) {
      if (rgb) {
        append_rgb(s, 48, wanted.bg);
      } else {
        append_number(s, 40 + kAnsiOf[static_cast<std::size_t>(wanted.bg)]);
      }
    });
  }
  out += "\x1b[" + sequence + 'm';
  current_ = wanted;
  attributes_known_ = true;
}

}  // namespace kistwart
