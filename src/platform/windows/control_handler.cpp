#include "platform/windows/control_handler.h"

#include <atomic>
#include <csignal>

#include <windows.h>

#include "platform/input/console_events.h"
#include "platform/windows/console_sequences.h"
#include "platform/windows/console_window.h"

namespace kistwart {
namespace {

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
std::atomic<ConsoleWindow*> g_window{nullptr};

BOOL WINAPI note_control_event(DWORD type) {
  const int ending = console_ending(type);
  if (ending == 0) return FALSE;
  int none = 0;
  // Only a zero is replaced, so a close that follows Ctrl+C leaves the ending of Ctrl+C in place.
  // The store comes before the event is set, so a thread it wakes finds the ending.
  g_noted_ending.compare_exchange_strong(none, ending);
  if (g_control_event != nullptr) ::SetEvent(g_control_event);
  // The system ends the process once this returns from a close: the program's own flow ends it
  // first, at its next wait, and the system's time limit still holds if that never comes.
  if (type != CTRL_C_EVENT && type != CTRL_BREAK_EVENT) ::Sleep(INFINITE);
  return TRUE;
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
  if (ConsoleWindow* window = g_window.exchange(nullptr)) window->give_back();
}

LONG WINAPI restore_and_crash(EXCEPTION_POINTERS* exception) {
  restore_for_crash();
  return g_previous_filter != nullptr ? g_previous_filter(exception) : EXCEPTION_CONTINUE_SEARCH;
}

extern "C" void restore_and_abort(int signal_number) {
  restore_for_crash();
  // With the default action back, the raise ends the process instead of entering this handler
  // again.
  std::signal(signal_number, SIG_DFL);
  std::raise(signal_number);
}

}  // namespace

void hide_line_cursor(void* line_screen, void (*drawn)()) {
  if (::GetConsoleCursorInfo(line_screen, &g_line_cursor) == 0) return;
  const CONSOLE_CURSOR_INFO hidden{g_line_cursor.dwSize, FALSE};
  drawn();
  // The flag is set only if hiding worked, so a later show does not touch a cursor that was left
  // alone.
  g_line_cursor_hidden = ::SetConsoleCursorInfo(line_screen, &hidden) != 0;
  drawn();
}

void show_line_cursor(void* line_screen) {
  if (g_line_cursor_hidden.exchange(false)) ::SetConsoleCursorInfo(line_screen, &g_line_cursor);
}

void install_control_handler(void* input, void* output, unsigned long input_mode, unsigned long output_mode) {
  g_input = input;
  g_output = output;
  g_saved_input_mode = input_mode;
  g_saved_output_mode = output_mode;
  // Manual reset, initially unset: a wait that returns does not clear it, so later waits see the
  // ending too.
  g_control_event = ::CreateEventW(nullptr, TRUE, FALSE, nullptr);
  ::SetConsoleCtrlHandler(note_control_event, TRUE);
  g_previous_filter = ::SetUnhandledExceptionFilter(restore_and_crash);
  std::signal(SIGABRT, restore_and_abort);
}

void remove_control_handler() {
  g_window = nullptr;
  std::signal(SIGABRT, SIG_DFL);
  ::SetUnhandledExceptionFilter(g_previous_filter);
  ::SetConsoleCtrlHandler(note_control_event, FALSE);
}

void* control_event() { return g_control_event; }

int noted_ending() { return g_noted_ending.load(); }

void crash_restores_input_mode(bool is_set) { g_input_mode_set = is_set; }

void crash_restores_output_mode(bool is_set) { g_output_mode_set = is_set; }

void crash_restores_screen(bool active) { g_screen_active = active; }

void crash_gives_back(ConsoleWindow* window) { g_window = window; }

void crash_restores_cell_screen(void* cell_screen, void* line_screen) {
  if (cell_screen == nullptr) {
    g_cell_screen = nullptr;
    return;
  }
  // The line screen is stored first, since a crash that sees a cell screen switches to the line
  // screen at once.
  g_line_screen = line_screen;
  g_cell_screen = cell_screen;
}

}  // namespace kistwart
