#pragma once
// Whole frames of cells for the renderer's tests, and its bytes made readable.

#include <string>
#include <string_view>

#include "platform/display/text_console.h"

namespace kistwart::testing {

inline TextConsole::Cells filled_frame(Cell cell) {
  TextConsole::Cells frame;
  frame.fill(cell);
  return frame;
}

inline Cell& cell_at(TextConsole::Cells& frame, int row, int column) {
  return frame[static_cast<std::size_t>((row - 1) * TextConsole::kColumns + column - 1)];
}

// A terminal stream with ESC, CR and LF spelled out, for failure messages.
inline std::string escaped(std::string_view bytes) {
  std::string out;
  for (char c : bytes) {
    if (c == '\x1b') {
      out += "\\e";
    } else if (c == '\r') {
      out += "\\r";
    } else if (c == '\n') {
      out += "\\n";
    } else {
      out += c;
    }
  }
  return out;
}

}  // namespace kistwart::testing
