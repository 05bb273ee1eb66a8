#pragma once
// A Windows console as the backend core's system: console modes, the window from the screen
// buffer's info, waits on the console's input and the control event, keys and mouse from the
// console's input records, and VT output or a cell screen where the console takes none.

#include <string>
#include <string_view>

#include "platform/input/console_events.h"
#include "platform/system.h"
#include "platform/windows/cell_screen.h"
#include "platform/windows/console_window.h"

namespace kistwart {

class ConsoleSystem final : public System {
 public:
  // Installs the control handler, which hears Ctrl+C and the window's close.
  ConsoleSystem();
  ~ConsoleSystem() override;
  ConsoleSystem(const ConsoleSystem&) = delete;
  ConsoleSystem& operator=(const ConsoleSystem&) = delete;

  bool input_is_terminal() const override { return input_is_console_; }
  bool output_is_terminal() const override { return output_is_console_; }
  // A console has no TERM to lack.
  const char* terminal_type() const override { return "console"; }
  bool error_output_is_output() const override;
  bool console_of_its_own() const override;
  std::string small_window_hint() const override;
  // Every console that takes VT output shows 24-bit colour.
  ColorMode color_mode() const override { return ColorMode::kTrueColor; }

  WindowSize size() override;
  void request_size() override;
  void request_font_height(int pixels) override;
  void raw_modes_on() override;
  void raw_modes_off() override;
  void screen_on() override;
  void screen_off() override;
  void clear_screen() override;

  Ready wait_ready(int timeout_ms, Listen listen) override;
  bool read_input(Devices& devices) override;
  Notes take_notes() override;

  void present(const TextConsole::Cells& frame, Renderer& renderer, std::string& out) override;
  void write(std::string_view bytes) override;
  std::string output_failure() const override { return output_failure_; }

 private:
  using Handle = void*;

  std::string output_failure_;  // the system's words for the first write to a file that failed

  bool start_vt_output();

  Handle in_;
  Handle out_;
  ConsoleWindow window_;  // the window of out_ as found, and what the program changed of it
  bool input_is_console_ = false;
  bool output_is_console_ = false;
  unsigned long saved_input_mode_ = 0;
  unsigned long saved_output_mode_ = 0;
  bool input_mode_ = false;   // raw input set on the console
  bool output_mode_ = false;  // VT output set on the console
  WindowSize size_;           // as last asked
  int top_ = 0;               // the buffer cell in the window's first row and column
  int left_ = 0;
  bool resize_noted_ = false;  // a size record was read
  ConsoleMouseTranslator mouse_records_;
  CellScreen cell_screen_;
};

}  // namespace kistwart
