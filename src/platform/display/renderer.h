#pragma once
// Brings the terminal from what it shows to a new frame of cells, sending only what changed.

#include <array>
#include <string>

#include "platform/display/text_console.h"

namespace kistwart {

enum class ColorMode { kAnsi16, kTrueColor };

// 24-bit colour where the terminal says it has it (COLORTERM truecolor or 24bit), unless we run
// inside GNU screen (STY set).
ColorMode color_mode_from_env(const char* colorterm, const char* sty);

// The text pointer over `frame`: the cell at (row, column) in inverted colours, without blinking.
// A position off the screen draws nothing.
void draw_pointer(TextConsole::Cells& frame, int row, int column);

class Renderer {
 public:
  explicit Renderer(ColorMode mode) : mode_(mode) {}

  // The terminal's size: cells beyond it are not sent.
  void set_size(int rows, int columns);
  // Nothing on the terminal is known any more: the next render sends every cell.
  void invalidate();
  // Appends to `out` the bytes that make the terminal show `frame`.
  void render(const TextConsole::Cells& frame, std::string& out);

 private:
  struct Attributes {
    int fg = -1;  // 0-15
    int bg = -1;  // 0-7
    bool blink = false;
    friend bool operator==(const Attributes&, const Attributes&) = default;
  };
  static Attributes attributes_of(const Cell& cell);
  void move_to(const TextConsole::Cells& frame, int row, int column, std::string& out);
  void set_attributes(const Attributes& wanted, std::string& out);
  bool unchanged(const TextConsole::Cells& frame, std::size_t i) const;

  ColorMode mode_;
  int rows_ = TextConsole::kRows;
  int columns_ = TextConsole::kColumns;
  TextConsole::Cells front_{};          // what the terminal shows, where known_
  std::array<bool, TextConsole::kRows * TextConsole::kColumns> known_{};
  bool all_known_ = false;  // every cell of the frame is shown as front_ holds it
  bool attributes_known_ = false;
  Attributes current_;
  int cursor_row_ = 0;  // 0: not known
  int cursor_column_ = 0;
};

}  // namespace kistwart
