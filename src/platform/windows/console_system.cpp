#include "platform/windows/console_system.h"

#include <algorithm>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include <windows.h>

#include "platform/display/text_console.h"
#include "platform/error.h"
#include "platform/windows/console_sequences.h"
#include "platform/windows/control_handler.h"
#include "platform/windows/text_output.h"
#include "platform/windows/win32_text.h"

namespace kistwart {
namespace {

// A console that went away ends as a terminal's hang-up does: as SIGHUP, with 129.
constexpr int kHangUp = 1;

// Keys one by one, unechoed, mouse and size records; Ctrl+C stays the system's (the control
// handler hears it); quick edit would take the mouse for selecting text.
constexpr DWORD kInputMode = ENABLE_PROCESSED_INPUT | ENABLE_WINDOW_INPUT | ENABLE_MOUSE_INPUT | ENABLE_EXTENDED_FLAGS;

bool is_console(HANDLE handle, DWORD& mode) {
  return handle != INVALID_HANDLE_VALUE && handle != nullptr && ::GetConsoleMode(handle, &mode) != 0;
}

// Two handles of one file on a disk (cmd's 2>&1 gives two); of a pipe no identity is known.
bool same_disk_file(HANDLE a, HANDLE b) {
  if (::GetFileType(a) != FILE_TYPE_DISK || ::GetFileType(b) != FILE_TYPE_DISK) return false;
  BY_HANDLE_FILE_INFORMATION first{};
  BY_HANDLE_FILE_INFORMATION second{};
  if (::GetFileInformationByHandle(a, &first) == 0 || ::GetFileInformationByHandle(b, &second) == 0) return false;
  return first.dwVolumeSerialNumber == second.dwVolumeSerialNumber && first.nFileIndexHigh == second.nFileIndexHigh &&
         first.nFileIndexLow == second.nFileIndexLow;
}

}  // namespace

bool ConsoleSystem::error_output_is_output() const {
  const HANDLE error = ::GetStdHandle(STD_ERROR_HANDLE);
  if (error == INVALID_HANDLE_VALUE || error == nullptr) return false;
  return error == out_ || same_disk_file(error, out_);
}

ConsoleSystem::ConsoleSystem()
    : in_(::GetStdHandle(STD_INPUT_HANDLE)), out_(::GetStdHandle(STD_OUTPUT_HANDLE)), window_(out_) {
  DWORD mode = 0;
  input_is_console_ = is_console(in_, mode);
  saved_input_mode_ = mode;
  output_is_console_ = is_console(out_, mode);
  saved_output_mode_ = mode;
  install_control_handler(in_, out_, saved_input_mode_, saved_output_mode_);
  crash_gives_back(&window_);
}

ConsoleSystem::~ConsoleSystem() {
  window_.give_back();
  remove_control_handler();
}

// A console that no other process shares was made for this one, and its window closes as this
// ends. wine run from a terminal makes such a console too, but an unseen one: the terminal stays.
bool ConsoleSystem::console_of_its_own() const {
  DWORD processes[2];
  if (!input_is_console_ || !output_is_console_ || ::GetConsoleProcessList(processes, 2) != 1) return false;
  const bool wine = ::GetProcAddress(::GetModuleHandleW(L"ntdll.dll"), "wine_get_version") != nullptr;
  return !wine || ::IsWindowVisible(::GetConsoleWindow()) != 0;
}

std::string ConsoleSystem::small_window_hint() const { return "or pick a smaller font (window menu, Properties, Font)"; }

WindowSize ConsoleSystem::size() {
  CONSOLE_SCREEN_BUFFER_INFO info{};
  if (::GetConsoleScreenBufferInfo(cell_screen_.is_open() ? cell_screen_.handle() : out_, &info) == 0) return {};
  size_ = {info.srWindow.Bottom - info.srWindow.Top + 1, info.srWindow.Right - info.srWindow.Left + 1};
  top_ = info.srWindow.Top;
  left_ = info.srWindow.Left;
  return size_;
}

// The console's own way to ask for 80x50: a window that large, where the screen has room for it.
void ConsoleSystem::request_size() { window_.ask_size(TextConsole::kRows, TextConsole::kColumns); }

void ConsoleSystem::request_font_height(int pixels) { window_.ask_font_height(pixels); }

void ConsoleSystem::raw_modes_on() {
  if (input_mode_ || !input_is_console_) return;
  if (::SetConsoleMode(in_, kInputMode) != 0) {
    input_mode_ = true;
    crash_restores_input_mode(true);
  }
}

void ConsoleSystem::raw_modes_off() {
  if (input_mode_) {
    // Unread input must not spill into the shell.
    ::FlushConsoleInputBuffer(in_);
    crash_restores_input_mode(false);
    ::SetConsoleMode(in_, saved_input_mode_);
    input_mode_ = false;
  }
  if (output_mode_) {
    crash_restores_output_mode(false);
    ::SetConsoleMode(out_, saved_output_mode_);
    output_mode_ = false;
  }
}

bool ConsoleSystem::start_vt_output() {
  // wine's console takes the VT mode but shows the sequences as text.
  const HMODULE system = ::GetModuleHandleW(L"ntdll.dll");
  if (system != nullptr && ::GetProcAddress(system, "wine_get_version") != nullptr) return false;
  const DWORD mode = saved_output_mode_ | ENABLE_PROCESSED_OUTPUT | ENABLE_VIRTUAL_TERMINAL_PROCESSING;
  if (::SetConsoleMode(out_, mode) == 0) return false;
  output_mode_ = true;
  crash_restores_output_mode(true);
  return true;
}

void ConsoleSystem::screen_on() {
  if (start_vt_output()) {
    write(kScreenOn);
  } else {
    cell_screen_.open(out_, size_.rows, size_.columns);
  }
  crash_restores_screen(true);
}

void ConsoleSystem::screen_off() {
  if (cell_screen_.is_open()) {
    cell_screen_.close();
  } else {
    write(std::string_view(kRestore, sizeof kRestore - 1));
  }
  crash_restores_screen(false);
  // On the screen shown before: the window it had, which the program's screen may have grown.
  window_.give_back();
}

// The cell screen needs no blanking: a changed size sends every cell of it anyway.
void ConsoleSystem::clear_screen() {
  if (!cell_screen_.is_open()) write(kClearScreen);
}

Ready ConsoleSystem::wait_ready(int timeout_ms, Listen listen) {
  const HANDLE handles[2] = {control_event(), in_};
  // A redirected input is not read: the wait then only listens for the console's endings.
  const bool for_input = listen == Listen::kNotesAndInput;
  const DWORD count = for_input && input_is_console_ ? 2 : 1;
  const DWORD timeout = timeout_ms == kNoTimeout ? INFINITE : static_cast<DWORD>(timeout_ms);
  const DWORD ready = ::WaitForMultipleObjects(count, handles, FALSE, timeout);
  if (ready == WAIT_FAILED && for_input) {
    throw RuntimeError(ErrorCode::kDeviceIoError,
                       "cannot wait for the console's input: " + system_words_of(::GetLastError()));
  }
  return {ready == WAIT_OBJECT_0, ready == WAIT_OBJECT_0 + 1};
}

bool ConsoleSystem::read_input(Devices& devices) {
  DWORD waiting = 0;
  if (::GetNumberOfConsoleInputEvents(in_, &waiting) == 0) throw SignalEnd(kHangUp);
  if (waiting == 0) return false;
  std::vector<INPUT_RECORD> records(std::min<DWORD>(waiting, 128));
  DWORD got = 0;
  // A console that went away is a hang-up, as a terminal's is.
  if (::ReadConsoleInputW(in_, records.data(), static_cast<DWORD>(records.size()), &got) == 0) throw SignalEnd(kHangUp);
  for (const INPUT_RECORD& record : std::span(records).first(got)) {
    if (record.EventType == KEY_EVENT) {
      const KEY_EVENT_RECORD& key_event = record.Event.KeyEvent;
      const ConsoleKey plain{key_event.bKeyDown != 0, key_event.wVirtualKeyCode,
                             static_cast<char16_t>(key_event.uChar.UnicodeChar), key_event.dwControlKeyState,
                             key_event.wRepeatCount};
      for (const Key& key : console_presses(plain)) devices.keys.push(key);
    } else if (record.EventType == MOUSE_EVENT) {
      const MOUSE_EVENT_RECORD& mouse_event = record.Event.MouseEvent;
      const ConsoleMouse plain{mouse_event.dwMousePosition.X, mouse_event.dwMousePosition.Y,
                               mouse_event.dwButtonState, mouse_event.dwEventFlags};
      for (const MouseReport& report : mouse_records_.translate(plain, top_, left_)) devices.mouse.report(report);
    } else if (record.EventType == WINDOW_BUFFER_SIZE_EVENT) {
      resize_noted_ = true;
    }
  }
  return got > 0;
}

Notes ConsoleSystem::take_notes() {
  Notes notes;
  notes.ending = noted_ending();
  notes.resize = std::exchange(resize_noted_, false);
  return notes;
}

void ConsoleSystem::present(const TextConsole::Cells& frame, Renderer& renderer, std::string& out) {
  if (!cell_screen_.is_open()) return System::present(frame, renderer, out);
  cell_screen_.show(frame, renderer.update(frame));
}

void ConsoleSystem::write(std::string_view bytes) {
  if (bytes.empty() || write_text(out_, bytes) || output_is_console_) return;
  // The help text must not end well on a full disk: whoever asks is told why.
  if (output_failure_.empty()) output_failure_ = system_words_of(::GetLastError());
}

}  // namespace kistwart
