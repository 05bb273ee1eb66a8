#pragma once
// The full screen of a console that takes no VT output (wine's, Windows before 10): a screen
// buffer of its own, shown in place of the console's, that takes the renderer's changed
// rectangle as cells.

#include "platform/display/renderer.h"

namespace kistwart {

class CellScreen {
 public:
  // Makes a screen of `rows` x `columns`, blank in 7 on 0 and without a cursor, and shows it in
  // place of the one `output` writes to; "Illegal function call" where the console cannot.
  void open(void* output, int rows, int columns);
  // The screen shown before comes back.
  void close();
  bool is_open() const { return screen_ != nullptr; }
  void* handle() const { return screen_; }
  // Writes the cells of `frame` within `changed`.
  void show(const TextConsole::Cells& frame, const CellRectangle& changed);

 private:
  void* output_ = nullptr;
  void* screen_ = nullptr;
  void* line_screen_ = nullptr;  // the screen shown before
};

}  // namespace kistwart
