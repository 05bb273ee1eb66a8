#include "platform/windows/console_window.h"

#include <algorithm>

namespace kistwart {

SMALL_RECT window_within(SMALL_RECT window, COORD buffer) {
  const SHORT width = std::min<SHORT>(static_cast<SHORT>(window.Right - window.Left + 1), buffer.X);
  const SHORT height = std::min<SHORT>(static_cast<SHORT>(window.Bottom - window.Top + 1), buffer.Y);
  const SHORT left = std::clamp<SHORT>(window.Left, 0, static_cast<SHORT>(buffer.X - width));
  const SHORT top = std::clamp<SHORT>(window.Top, 0, static_cast<SHORT>(buffer.Y - height));
  return {left, top, static_cast<SHORT>(left + width - 1), static_cast<SHORT>(top + height - 1)};
}

ConsoleWindow::ConsoleWindow(HANDLE output) : output_(output) {
  CONSOLE_SCREEN_BUFFER_INFO info{};
  size_known_ = ::GetConsoleScreenBufferInfo(output_, &info) != 0;
  found_buffer_ = info.dwSize;
  found_window_ = info.srWindow;
  found_font_.cbSize = sizeof found_font_;
  font_known_ = ::GetCurrentConsoleFontEx(output_, FALSE, &found_font_) != 0;
}

void ConsoleWindow::ask_size(int rows, int columns) {
  CONSOLE_SCREEN_BUFFER_INFO info{};
  if (!size_known_ || ::GetConsoleScreenBufferInfo(output_, &info) == 0) return;
  const COORD largest = ::GetLargestConsoleWindowSize(output_);
  if (largest.X < columns || largest.Y < rows) return;
  const auto width = std::max<SHORT>(static_cast<SHORT>(info.srWindow.Right - info.srWindow.Left + 1),
                                     static_cast<SHORT>(columns));
  const auto height = std::max<SHORT>(static_cast<SHORT>(info.srWindow.Bottom - info.srWindow.Top + 1),
                                      static_cast<SHORT>(rows));
  // Noted before the change: a crash halfway gives back what was done.
  size_changed_ = true;
  COORD buffer = info.dwSize;
  if (buffer.X < width || buffer.Y < height) {
    buffer.X = std::max(buffer.X, width);
    buffer.Y = std::max(buffer.Y, height);
    if (::SetConsoleScreenBufferSize(output_, buffer) == 0) return;
  }
  const SMALL_RECT window =
      window_within({info.srWindow.Left, info.srWindow.Top, static_cast<SHORT>(info.srWindow.Left + width - 1),
                     static_cast<SHORT>(info.srWindow.Top + height - 1)},
                    buffer);
  ::SetConsoleWindowInfo(output_, TRUE, &window);
}

void ConsoleWindow::ask_font_height(int pixels) {
  if (!font_known_) return;
  CONSOLE_FONT_INFOEX font = found_font_;
  // The width follows from the face.
  font.dwFontSize = COORD{0, static_cast<SHORT>(pixels)};
  font_changed_ = true;
  if (::SetCurrentConsoleFontEx(output_, FALSE, &font) == 0) font_changed_ = false;
}

void ConsoleWindow::give_back() {
  // The font first: the window as found fits the screen with the font it had.
  if (font_changed_) {
    font_changed_ = false;
    ::SetCurrentConsoleFontEx(output_, FALSE, &found_font_);
  }
  if (!size_changed_) return;
  size_changed_ = false;
  CONSOLE_SCREEN_BUFFER_INFO now{};
  if (::GetConsoleScreenBufferInfo(output_, &now) == 0) return;
  // The window within both buffers, then the buffer, then the window as found.
  const SMALL_RECT between = window_within(window_within(found_window_, found_buffer_), now.dwSize);
  ::SetConsoleWindowInfo(output_, TRUE, &between);
  ::SetConsoleScreenBufferSize(output_, found_buffer_);
  ::SetConsoleWindowInfo(output_, TRUE, &found_window_);
}

}  // namespace kistwart
