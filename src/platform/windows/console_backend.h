#pragma once
// The backend on a Windows console: line mode, the 80x50 full screen, keys and mouse from the
// console's input records, Ctrl+C and the window's close.

#include <array>
#include <chrono>
#include <string>
#include <utility>
#include <string_view>

#include "platform/backend.h"
#include "platform/input/console_events.h"
#include "platform/display/renderer.h"

namespace kistwart {

class ConsoleBackend final : public Backend {
 public:
  // The console is restored on every way out: the destructor, Ctrl+C, closing the window, a crash.
  explicit ConsoleBackend(Devices& devices);
  ~ConsoleBackend() override;
  ConsoleBackend(const ConsoleBackend&) = delete;
  ConsoleBackend& operator=(const ConsoleBackend&) = delete;

  bool mouse_available() const override { return input_is_console_ && output_is_console_; }
  // A console has no TERM to lack.
  NoMouse no_mouse() const override { return no_mouse_reason(input_is_console_, output_is_console_, "console"); }
  bool redirected() const override { return !input_is_console_ || !output_is_console_; }
  void enter_full_screen() override;
  void set_window_notice(WindowNotice notice) override { notice_ = std::move(notice); }
  void leave_full_screen() override;
  void flush() override;
  void wait(std::chrono::microseconds duration, Wake wake = Wake::kNever) override;

 private:
  using Clock = std::chrono::steady_clock;
  using Handle = void*;

  void start_input_mode();
  void restore_modes();
  bool query_size();
  bool size_fits() const;
  void grow_window();
  bool start_vt_output();
  void open_cell_screen();
  void close_cell_screen();
  void show_cells(const TextConsole::Cells& frame);
  void handle_control_events();
  bool read_input();
  void resized();
  void write_all(std::string_view bytes);

  Devices& devices_;
  Handle in_;
  Handle out_;
  bool input_is_console_ = false;
  bool output_is_console_ = false;
  unsigned long saved_input_mode_ = 0;
  unsigned long saved_output_mode_ = 0;
  unsigned saved_output_code_page_ = 0;
  bool input_mode_ = false;   // raw input set on the console
  bool output_mode_ = false;  // VT output set on the console
  bool full_screen_ = false;
  int rows_ = 0;
  int columns_ = 0;
  int top_ = 0;  // the buffer cell in the window's first row and column
  int left_ = 0;
  Renderer renderer_;
  WindowNotice notice_;
  ConsoleMouseTranslator mouse_records_;
  std::string output_;
  // A console that does not take VT output (wine's, Windows before 10) gets the full screen as
  // cells in a screen buffer of its own; what that buffer shows is kept to send only changes.
  Handle cell_screen_ = nullptr;
  Handle line_screen_ = nullptr;  // the screen shown before it
  TextConsole::Cells cells_shown_{};
  bool cells_known_ = false;
};

}  // namespace kistwart
