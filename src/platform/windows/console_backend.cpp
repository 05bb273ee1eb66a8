#include "platform/windows/console_backend.h"

#include <algorithm>
#include <atomic>
#include <csignal>
#include <span>
#include <string>
#include <vector>

#include <windows.h>

#include "platform/display/cp437.h"
#include "platform/error.h"
#include "platform/windows/win32_text.h"
#include "platform/display/window_size.h"

namespace kistwart {
namespace {

using namespace std::chrono_literals;

// A console that went away ends as a terminal's hang-up does: as SIGHUP, with 129.
constexpr int kHangUp = 1;

constexpr std::string_view kScreenOn = "\x1b[?1049h\x1b[?25l\x1b[?7l\x1b[0m\x1b[2J";
// The teardown order: colours, a blank screen, cursor, wrapping, alternate screen.
constexpr char kRestore[] = "\x1b[0m\x1b[2J\x1b[H\x1b[?25h\x1b[?7h\x1b[?1049l";
constexpr auto kResizeGrace = 500ms;

// Keys one by one, unechoed, mouse and size records; Ctrl+C stays the system's (the handler below
// hears it); quick edit would take the mouse for selecting text.
constexpr DWORD kInputMode = ENABLE_PROCESSED_INPUT | ENABLE_WINDOW_INPUT | ENABLE_MOUSE_INPUT | ENABLE_EXTENDED_FLAGS;

// The control handler runs on a thread of its own, a crash anywhere: they may only touch these.
std::atomic<int> g_noted_ending{0};
HANDLE g_control_event = nullptr;
HANDLE g_input = INVALID_HANDLE_VALUE;
HANDLE g_output = INVALID_HANDLE_VALUE;
std::atomic<HANDLE> g_cell_screen{nullptr};
HANDLE g_line_screen = nullptr;
std::atomic<bool> g_screen_active{false};
std::atomic<bool> g_input_mode_set{false};
std::atomic<bool> g_output_mode_set{false};
DWORD g_saved_input_mode = 0;
DWORD g_saved_output_mode = 0;
LPTOP_LEVEL_EXCEPTION_FILTER g_previous_filter = nullptr;
// The line screen's cursor as it was, while it is hidden for the cell screen.
CONSOLE_CURSOR_INFO g_line_cursor{};
std::atomic<bool> g_line_cursor_hidden{false};

BOOL WINAPI note_control_event(DWORD type) {
  const int ending = console_ending(type);
  if (ending == 0) return FALSE;
  int none = 0;
  g_noted_ending.compare_exchange_strong(none, ending);
  if (g_control_event != nullptr) ::SetEvent(g_control_event);
  // The system ends the process once this returns from a close: the program's own flow ends it
  // first, at its next wait, and the system's time limit still holds if that never comes.
  if (type != CTRL_C_EVENT && type != CTRL_BREAK_EVENT) ::Sleep(INFINITE);
  return TRUE;
}

void show_line_cursor(HANDLE line_screen) {
  if (g_line_cursor_hidden.exchange(false)) ::SetConsoleCursorInfo(line_screen, &g_line_cursor);
}

void restore_for_crash() {
  if (g_screen_active.exchange(false)) {
    DWORD written = 0;
    if (g_cell_screen != nullptr) {
      ::SetConsoleActiveScreenBuffer(g_line_screen);
      show_line_cursor(g_line_screen);
    } else {
      ::WriteConsoleA(g_output, kRestore, sizeof kRestore - 1, &written, nullptr);
    }
  }
  if (g_output_mode_set.exchange(false)) ::SetConsoleMode(g_output, g_saved_output_mode);
  if (g_input_mode_set.exchange(false)) ::SetConsoleMode(g_input, g_saved_input_mode);
}

LONG WINAPI restore_and_crash(EXCEPTION_POINTERS* exception) {
  restore_for_crash();
  return g_previous_filter != nullptr ? g_previous_filter(exception) : EXCEPTION_CONTINUE_SEARCH;
}

extern "C" void restore_and_abort(int signal_number) {
  restore_for_crash();
  std::signal(signal_number, SIG_DFL);
  std::raise(signal_number);
}

// A console window that draws from its message queue (wine's) has drawn every change made so far
// once a message sent to it returns: it draws changes that come together as one, and some of them
// only so.
void catch_up_console_window() {
  if (HWND window = ::GetConsoleWindow()) {
    DWORD_PTR result = 0;
    ::SendMessageTimeoutW(window, WM_NULL, 0, 0, SMTO_ABORTIFHUNG, 1000, &result);
  }
}

bool is_console(HANDLE handle, DWORD& mode) {
  return handle != INVALID_HANDLE_VALUE && handle != nullptr && ::GetConsoleMode(handle, &mode) != 0;
}

}  // namespace

ConsoleBackend::ConsoleBackend(Devices& devices)
    : devices_(devices),
      in_(::GetStdHandle(STD_INPUT_HANDLE)),
      out_(::GetStdHandle(STD_OUTPUT_HANDLE)),
      // Every console that takes VT output shows 24-bit colour.
      renderer_(ColorMode::kTrueColor) {
  DWORD mode = 0;
  input_is_console_ = is_console(in_, mode);
  saved_input_mode_ = mode;
  output_is_console_ = is_console(out_, mode);
  saved_output_mode_ = mode;
  g_input = in_;
  g_output = out_;
  g_saved_input_mode = saved_input_mode_;
  g_saved_output_mode = saved_output_mode_;
  g_control_event = ::CreateEventW(nullptr, TRUE, FALSE, nullptr);
  ::SetConsoleCtrlHandler(note_control_event, TRUE);
  g_previous_filter = ::SetUnhandledExceptionFilter(restore_and_crash);
  std::signal(SIGABRT, restore_and_abort);
  if (output_is_console_) {
    // Line mode's text is UTF-8, as everything this program writes.
    saved_output_code_page_ = ::GetConsoleOutputCP();
    ::SetConsoleOutputCP(CP_UTF8);
  }
}

ConsoleBackend::~ConsoleBackend() {
  try {
    flush();
  } catch (...) {
    // An ending noticed this late changes nothing: the program is ending anyway.
  }
  leave_full_screen();
  restore_modes();
  if (saved_output_code_page_ != 0) ::SetConsoleOutputCP(saved_output_code_page_);
  std::signal(SIGABRT, SIG_DFL);
  ::SetUnhandledExceptionFilter(g_previous_filter);
  ::SetConsoleCtrlHandler(note_control_event, FALSE);
}

void ConsoleBackend::start_input_mode() {
  if (input_mode_ || !input_is_console_) return;
  if (::SetConsoleMode(in_, kInputMode) != 0) {
    input_mode_ = true;
    g_input_mode_set = true;
  }
}

void ConsoleBackend::restore_modes() {
  if (input_mode_) {
    // Unread input must not spill into the shell.
    ::FlushConsoleInputBuffer(in_);
    g_input_mode_set = false;
    ::SetConsoleMode(in_, saved_input_mode_);
    input_mode_ = false;
  }
  if (output_mode_) {
    g_output_mode_set = false;
    ::SetConsoleMode(out_, saved_output_mode_);
    output_mode_ = false;
  }
}

bool ConsoleBackend::query_size() {
  CONSOLE_SCREEN_BUFFER_INFO info{};
  if (::GetConsoleScreenBufferInfo(cell_screen_ != nullptr ? cell_screen_ : out_, &info) == 0) return false;
  rows_ = info.srWindow.Bottom - info.srWindow.Top + 1;
  columns_ = info.srWindow.Right - info.srWindow.Left + 1;
  top_ = info.srWindow.Top;
  left_ = info.srWindow.Left;
  return rows_ > 0 && columns_ > 0;
}

bool ConsoleBackend::size_fits() const {
  return rows_ >= TextConsole::kRows && columns_ >= TextConsole::kColumns;
}

// The console's own way to ask for 80x50: a window that large, where the screen has room for it.
void ConsoleBackend::grow_window() {
  CONSOLE_SCREEN_BUFFER_INFO info{};
  if (::GetConsoleScreenBufferInfo(out_, &info) == 0) return;
  const COORD largest = ::GetLargestConsoleWindowSize(out_);
  if (largest.X < TextConsole::kColumns || largest.Y < TextConsole::kRows) return;
  const SHORT width = std::max<SHORT>(static_cast<SHORT>(columns_), TextConsole::kColumns);
  const SHORT height = std::max<SHORT>(static_cast<SHORT>(rows_), TextConsole::kRows);
  COORD buffer = info.dwSize;
  if (buffer.X < width || buffer.Y < height) {
    buffer.X = std::max(buffer.X, width);
    buffer.Y = std::max(buffer.Y, height);
    if (::SetConsoleScreenBufferSize(out_, buffer) == 0) return;
  }
  SMALL_RECT window = info.srWindow;
  window.Left = static_cast<SHORT>(std::min<int>(window.Left, buffer.X - width));
  window.Top = static_cast<SHORT>(std::min<int>(window.Top, buffer.Y - height));
  window.Right = static_cast<SHORT>(window.Left + width - 1);
  window.Bottom = static_cast<SHORT>(window.Top + height - 1);
  ::SetConsoleWindowInfo(out_, TRUE, &window);
}

void ConsoleBackend::enter_full_screen() {
  if (full_screen_) return;
  if (!output_is_console_ || !query_size()) throw RuntimeError(ErrorCode::kIllegalFunctionCall, too_small_detail(0, 0));
  if (!size_fits()) {
    grow_window();
    auto give_up = Clock::now() + kResizeGrace;
    while (!size_fits() && Clock::now() < give_up) {
      ::WaitForSingleObject(g_control_event, 25);
      handle_control_events();
      query_size();
    }
    if (!size_fits()) throw RuntimeError(ErrorCode::kIllegalFunctionCall, too_small_detail(rows_, columns_));
  }
  start_input_mode();
  if (start_vt_output()) {
    write_all(kScreenOn);
    // The alternate screen is a buffer of its own, the size of the window.
    query_size();
    renderer_.set_size(rows_, columns_);
  } else {
    open_cell_screen();
  }
  full_screen_ = true;
  g_screen_active = true;
}

bool ConsoleBackend::start_vt_output() {
  // wine's console takes the VT mode but shows the sequences as text.
  const HMODULE system = ::GetModuleHandleW(L"ntdll.dll");
  if (system != nullptr && ::GetProcAddress(system, "wine_get_version") != nullptr) return false;
  const DWORD mode = saved_output_mode_ | ENABLE_PROCESSED_OUTPUT | ENABLE_VIRTUAL_TERMINAL_PROCESSING;
  if (::SetConsoleMode(out_, mode) == 0) return false;
  output_mode_ = true;
  g_output_mode_set = true;
  return true;
}

void ConsoleBackend::open_cell_screen() {
  // A handle of the screen shown now, to show it again at the end: the standard output's handle
  // follows whichever screen is shown on some consoles (wine's).
  HANDLE shown = ::CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                               OPEN_EXISTING, 0, nullptr);
  line_screen_ = shown != INVALID_HANDLE_VALUE ? shown : out_;
  // wine's console window takes its caret away only when the cursor of the screen it shows is
  // hidden in a drawing of its own: where that drawing also resizes the window or shows another
  // screen, the caret stays, blinking over the cell screen. So the line screen's cursor goes first,
  // drawn apart from the window's resize before and the cell screen after; it comes back at the end.
  if (::GetConsoleCursorInfo(line_screen_, &g_line_cursor) != 0) {
    const CONSOLE_CURSOR_INFO hidden{g_line_cursor.dwSize, FALSE};
    catch_up_console_window();
    g_line_cursor_hidden = ::SetConsoleCursorInfo(line_screen_, &hidden) != 0;
    catch_up_console_window();
  }
  HANDLE screen = ::CreateConsoleScreenBuffer(GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                              nullptr, CONSOLE_TEXTMODE_BUFFER, nullptr);
  if (screen == INVALID_HANDLE_VALUE) {
    const DWORD error = ::GetLastError();
    show_line_cursor(line_screen_);
    if (line_screen_ != out_) ::CloseHandle(line_screen_);
    line_screen_ = nullptr;
    throw RuntimeError(ErrorCode::kIllegalFunctionCall, "cannot make a screen of the console's: " + system_words_of(error));
  }
  // As large as the window, so that nothing scrolls; no cursor; blank in 7 on 0.
  const COORD size{static_cast<SHORT>(columns_), static_cast<SHORT>(rows_)};
  ::SetConsoleScreenBufferSize(screen, size);
  const CONSOLE_CURSOR_INFO cursor{1, FALSE};
  ::SetConsoleCursorInfo(screen, &cursor);
  DWORD written = 0;
  const auto cells = static_cast<DWORD>(rows_ * columns_);
  ::FillConsoleOutputCharacterW(screen, L' ', cells, COORD{0, 0}, &written);
  ::FillConsoleOutputAttribute(screen, 0x07, cells, COORD{0, 0}, &written);
  cell_screen_ = screen;
  if (::SetConsoleActiveScreenBuffer(screen) == 0) {
    const DWORD error = ::GetLastError();
    close_cell_screen();
    throw RuntimeError(ErrorCode::kIllegalFunctionCall, "cannot show a screen of the console's: " + system_words_of(error));
  }
  g_line_screen = line_screen_;
  g_cell_screen = screen;
  cells_shown_.fill(Cell{' ', 7, 0});
  cells_known_ = true;
  query_size();
}

void ConsoleBackend::close_cell_screen() {
  g_cell_screen = nullptr;
  ::SetConsoleActiveScreenBuffer(line_screen_);
  show_line_cursor(line_screen_);
  ::CloseHandle(cell_screen_);
  cell_screen_ = nullptr;
  if (line_screen_ != out_) ::CloseHandle(line_screen_);
  line_screen_ = nullptr;
}

// The cells that changed, as one rectangle of them.
void ConsoleBackend::show_cells(const TextConsole::Cells& frame) {
  const int rows = std::min(rows_, TextConsole::kRows);
  const int columns = std::min(columns_, TextConsole::kColumns);
  int top = rows, bottom = -1, left = columns, right = -1;
  for (int r = 0; r < rows; ++r) {
    for (int c = 0; c < columns; ++c) {
      const auto i = static_cast<std::size_t>(r * TextConsole::kColumns + c);
      if (cells_known_ && frame[i] == cells_shown_[i]) continue;
      top = std::min(top, r);
      bottom = std::max(bottom, r);
      left = std::min(left, c);
      right = std::max(right, c);
    }
  }
  if (bottom < 0) return;
  const int width = right - left + 1;
  const int height = bottom - top + 1;
  std::vector<CHAR_INFO> block(static_cast<std::size_t>(width * height));
  for (int r = top; r <= bottom; ++r) {
    for (int c = left; c <= right; ++c) {
      const Cell& cell = frame[static_cast<std::size_t>(r * TextConsole::kColumns + c)];
      CHAR_INFO& shown = block[static_cast<std::size_t>((r - top) * width + (c - left))];
      shown.Char.UnicodeChar = static_cast<WCHAR>(cp437_to_unicode(cell.ch));
      // The console's colour bits are the VGA text mode's; it has no blinking.
      shown.Attributes = static_cast<WORD>((cell.fg & 0x0F) | ((cell.bg & 0x07) << 4));
    }
  }
  SMALL_RECT region{static_cast<SHORT>(left), static_cast<SHORT>(top), static_cast<SHORT>(right),
                    static_cast<SHORT>(bottom)};
  ::WriteConsoleOutputW(cell_screen_, block.data(), COORD{static_cast<SHORT>(width), static_cast<SHORT>(height)},
                        COORD{0, 0}, &region);
  cells_shown_ = frame;
  cells_known_ = true;
}

void ConsoleBackend::leave_full_screen() {
  if (!full_screen_) return;
  full_screen_ = false;
  if (cell_screen_ != nullptr) {
    close_cell_screen();
  } else {
    write_all(std::string_view(kRestore, sizeof kRestore - 1));
  }
  g_screen_active = false;
  restore_modes();
}

void ConsoleBackend::flush() {
  output_ += devices_.console.take_line_output();
  if (full_screen_) {
    const TextConsole::Cells frame = shown_frame(devices_, rows_, columns_);
    if (cell_screen_ != nullptr) {
      show_cells(frame);
    } else {
      renderer_.render(frame, output_);
    }
  }
  if (devices_.console.take_bells() > 0) output_ += '\a';
  write_all(output_);
  output_.clear();
}

void ConsoleBackend::wait(std::chrono::microseconds duration, Wake wake) {
  flush();
  start_input_mode();
  const auto deadline = Clock::now() + duration;
  const WakeWatch watch(devices_, wake);
  for (;;) {
    handle_control_events();
    const HANDLE handles[2] = {g_control_event, in_};
    // A redirected input is not read: the wait then only listens for the console's endings.
    const DWORD count = input_is_console_ ? 2 : 1;
    const DWORD ready = ::WaitForMultipleObjects(count, handles, FALSE,
                                               static_cast<DWORD>(milliseconds_until(deadline, Clock::now())));
    if (ready == WAIT_FAILED) {
      throw RuntimeError(ErrorCode::kDeviceIoError,
                         "cannot wait for the console's input: " + system_words_of(::GetLastError()));
    }
    if (ready == WAIT_OBJECT_0) handle_control_events();
    if (ready == WAIT_OBJECT_0 + 1 && read_input()) flush();
    if (Clock::now() >= deadline || watch.woken()) return;
  }
}

void ConsoleBackend::handle_control_events() {
  if (int ending = g_noted_ending.load()) throw SignalEnd(ending);
}

// Takes what waits in the console's input; true if the pointer may have moved.
bool ConsoleBackend::read_input() {
  DWORD waiting = 0;
  if (::GetNumberOfConsoleInputEvents(in_, &waiting) == 0) throw SignalEnd(kHangUp);
  if (waiting == 0) return false;
  std::vector<INPUT_RECORD> records(std::min<DWORD>(waiting, 128));
  DWORD got = 0;
  // A console that went away is a hang-up, as a terminal's is.
  if (::ReadConsoleInputW(in_, records.data(), static_cast<DWORD>(records.size()), &got) == 0) throw SignalEnd(kHangUp);
  bool pointer_news = false;
  bool size_changed = false;
  for (const INPUT_RECORD& record : std::span(records).first(got)) {
    if (record.EventType == KEY_EVENT) {
      const KEY_EVENT_RECORD& k = record.Event.KeyEvent;
      auto key = console_key({k.bKeyDown != 0, k.wVirtualKeyCode, static_cast<char16_t>(k.uChar.UnicodeChar),
                              k.dwControlKeyState});
      // A held key comes as one record with its count; the keyboard buffer keeps what fits.
      for (WORD i = 0; key && i < std::max<WORD>(k.wRepeatCount, 1); ++i) {
        if (!devices_.keys.push(*key)) break;
      }
    } else if (record.EventType == MOUSE_EVENT) {
      const MOUSE_EVENT_RECORD& m = record.Event.MouseEvent;
      const ConsoleMouse plain{m.dwMousePosition.X, m.dwMousePosition.Y, m.dwButtonState, m.dwEventFlags};
      for (const MouseReport& report : mouse_records_.translate(plain, top_, left_)) devices_.mouse.report(report);
      pointer_news = true;
    } else if (record.EventType == WINDOW_BUFFER_SIZE_EVENT) {
      size_changed = true;
    }
  }
  if (size_changed) resized();
  return pointer_news;
}

// A window made smaller than 80x50 shows what fits, and nothing fails.
void ConsoleBackend::resized() {
  if (!full_screen_) return;
  query_size();
  if (cell_screen_ != nullptr) {
    cells_known_ = false;
  } else {
    write_all("\x1b[0m\x1b[2J");
    renderer_.set_size(rows_, columns_);
    renderer_.invalidate();
  }
  flush();
}

void ConsoleBackend::write_all(std::string_view bytes) {
  if (bytes.empty()) return;
  if (!output_is_console_) {
    // A file or a pipe takes the UTF-8 bytes as they are.
    while (!bytes.empty()) {
      DWORD put = 0;
      const auto size = static_cast<DWORD>(std::min<std::size_t>(bytes.size(), 1u << 20));
      if (::WriteFile(out_, bytes.data(), size, &put, nullptr) == 0 || put == 0) return;
      bytes.remove_prefix(put);
    }
    return;
  }
  // The console takes UTF-16 whatever its code page; the output holds whole characters only.
  const std::wstring wide = to_utf16(bytes);
  std::wstring_view left_over(wide);
  while (!left_over.empty()) {
    DWORD put = 0;
    const auto size = static_cast<DWORD>(std::min<std::size_t>(left_over.size(), 16384));
    if (::WriteConsoleW(out_, left_over.data(), size, &put, nullptr) == 0 || put == 0) return;
    left_over.remove_prefix(put);
  }
}

}  // namespace kistwart
