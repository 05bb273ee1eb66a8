#pragma once
// The console window's size and font: noted as found at start, changed where the program asks,
// and given back as found at every way out, a crash included.

#include <windows.h>

namespace kistwart {

// The window placed within a screen buffer of `buffer` cells: moved up and left as far as needed,
// then cut to the buffer's size. A window must lie within its buffer at every step of a change.
SMALL_RECT window_within(SMALL_RECT window, COORD buffer);

class ConsoleWindow {
 public:
  // Notes how the window of the screen `output` writes to is now.
  explicit ConsoleWindow(HANDLE output);

  // A window of at least `rows` x `columns`, where the screen has room for one so large; the
  // screen buffer grows with it where it is smaller.
  void ask_size(int rows, int columns);
  // A font `pixels` high, of the face in use, where the console lets a program choose it.
  void ask_font_height(int pixels);
  // The font, the buffer's size and the window as found; harmless where nothing was changed.
  // Safe to call from a crash: it only calls the console.
  void give_back();

 private:
  HANDLE output_;
  bool size_known_ = false;
  bool font_known_ = false;
  COORD found_buffer_{};
  SMALL_RECT found_window_{};
  CONSOLE_FONT_INFOEX found_font_{};
  bool size_changed_ = false;
  bool font_changed_ = false;
};

}  // namespace kistwart
