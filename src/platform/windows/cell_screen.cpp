#include "platform/windows/cell_screen.h"

#include <vector>

#include <windows.h>

#include "platform/display/cp437.h"
#include "platform/error.h"
#include "platform/windows/control_handler.h"
#include "platform/windows/win32_text.h"

namespace kistwart {
namespace {

// A console window that draws from its message queue (wine's) has drawn every change made so far
// once a message sent to it returns: it draws changes that come together as one, and some of them
// only so.
void catch_up_console_window() {
  if (HWND window = ::GetConsoleWindow()) {
    DWORD_PTR result = 0;
    ::SendMessageTimeoutW(window, WM_NULL, 0, 0, SMTO_ABORTIFHUNG, 1000, &result);
  }
}

}  // namespace

void CellScreen::open(void* output, int rows, int columns) {
  output_ = output;
  // A handle of the screen shown now, to show it again at the end: the standard output's handle
  // follows whichever screen is shown on some consoles (wine's).
  HANDLE shown = ::CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                               OPEN_EXISTING, 0, nullptr);
  line_screen_ = shown != INVALID_HANDLE_VALUE ? shown : output_;
  // wine's console window takes its caret away only when the cursor of the screen it shows is
  // hidden in a drawing of its own: where that drawing also resizes the window or shows another
  // screen, the caret stays, blinking over the cell screen. So the line screen's cursor goes first,
  // drawn apart from the window's resize before and the cell screen after; it comes back at the end.
  hide_line_cursor(line_screen_, catch_up_console_window);
  HANDLE screen = ::CreateConsoleScreenBuffer(GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                              nullptr, CONSOLE_TEXTMODE_BUFFER, nullptr);
  if (screen == INVALID_HANDLE_VALUE) {
    const DWORD error = ::GetLastError();
    show_line_cursor(line_screen_);
    if (line_screen_ != output_) ::CloseHandle(line_screen_);
    line_screen_ = nullptr;
    throw RuntimeError(ErrorCode::kIllegalFunctionCall, "cannot make a screen of the console's: " + system_words_of(error));
  }
  // As large as the window, so that nothing scrolls; no cursor; blank in 7 on 0.
  const COORD size{static_cast<SHORT>(columns), static_cast<SHORT>(rows)};
  ::SetConsoleScreenBufferSize(screen, size);
  const CONSOLE_CURSOR_INFO cursor{1, FALSE};
  ::SetConsoleCursorInfo(screen, &cursor);
  DWORD written = 0;
  const auto cells = static_cast<DWORD>(rows * columns);
  ::FillConsoleOutputCharacterW(screen, L' ', cells, COORD{0, 0}, &written);
  ::FillConsoleOutputAttribute(screen, 0x07, cells, COORD{0, 0}, &written);
  screen_ = screen;
  if (::SetConsoleActiveScreenBuffer(screen) == 0) {
    const DWORD error = ::GetLastError();
    close();
    throw RuntimeError(ErrorCode::kIllegalFunctionCall, "cannot show a screen of the console's: " + system_words_of(error));
  }
  crash_restores_cell_screen(screen_, line_screen_);
}

void CellScreen::close() {
  crash_restores_cell_screen(nullptr, nullptr);
  ::SetConsoleActiveScreenBuffer(line_screen_);
  show_line_cursor(line_screen_);
  ::CloseHandle(screen_);
  screen_ = nullptr;
  if (line_screen_ != output_) ::CloseHandle(line_screen_);
  line_screen_ = nullptr;
}

void CellScreen::show(const TextConsole::Cells& frame, const CellRectangle& changed) {
  if (changed.empty()) return;
  const int width = changed.columns();
  const int height = changed.rows();
  std::vector<CHAR_INFO> block(static_cast<std::size_t>(width * height));
  for (int row = changed.top; row <= changed.bottom; ++row) {
    for (int column = changed.left; column <= changed.right; ++column) {
      const Cell& cell = frame[static_cast<std::size_t>((row - 1) * TextConsole::kColumns + column - 1)];
      CHAR_INFO& shown = block[static_cast<std::size_t>((row - changed.top) * width + (column - changed.left))];
      shown.Char.UnicodeChar = static_cast<WCHAR>(cp437_to_unicode(cell.ch));
      shown.Attributes = vga_attribute(cell);
    }
  }
  // The console counts cells from 0.
  SMALL_RECT region{static_cast<SHORT>(changed.left - 1), static_cast<SHORT>(changed.top - 1),
                    static_cast<SHORT>(changed.right - 1), static_cast<SHORT>(changed.bottom - 1)};
  ::WriteConsoleOutputW(screen_, block.data(), COORD{static_cast<SHORT>(width), static_cast<SHORT>(height)},
                        COORD{0, 0}, &region);
}

}  // namespace kistwart
