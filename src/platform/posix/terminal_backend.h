#pragma once
// The backend on a real POSIX terminal: line mode, the 80x50 full screen, input and signals.

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include <termios.h>

#include "platform/backend.h"
#include "platform/display/renderer.h"
#include "platform/input/input_decoder.h"

namespace kistwart {

class TerminalBackend final : public Backend {
 public:
  // The terminal is restored on every way out: the destructor, a terminating signal, a crash.
  TerminalBackend(Devices& devices, int input_fd, int output_fd);
  ~TerminalBackend() override;
  TerminalBackend(const TerminalBackend&) = delete;
  TerminalBackend& operator=(const TerminalBackend&) = delete;

  bool mouse_available() const override { return mouse_available_; }
  NoMouse no_mouse() const override {
    return no_mouse_reason(input_is_tty_, output_is_tty_, std::getenv("TERM"));
  }
  bool redirected() const override { return !input_is_tty_ || !output_is_tty_; }
  void enter_full_screen() override;
  void leave_full_screen() override;
  void flush() override;
  void wait(std::chrono::microseconds duration, Wake wake = Wake::kNever) override;

 private:
  using Clock = std::chrono::steady_clock;

  void start_input_mode();
  void restore_modes();
  bool query_size();
  bool size_fits() const;
  void show_screen();  // the full-screen modes, then a complete repaint
  void repaint();
  void handle_signals();
  void suspend();
  bool read_input();
  void decode_input_buffer(bool stalled);
  void write_all(std::string_view bytes);

  Devices& devices_;
  int in_;
  int out_;
  bool input_is_tty_;
  bool output_is_tty_;
  bool mouse_available_;
  bool input_open_ = true;   // false once a redirected input has ended
  bool modes_saved_ = false;
  bool input_mode_ = false;  // raw input set on the terminal
  bool full_screen_ = false;
  termios saved_modes_{};
  int rows_ = 0;
  int columns_ = 0;
  Renderer renderer_;
  std::string output_;
  std::vector<std::uint8_t> input_;
  InputState input_state_ = InputState::kReady;  // where the decoder's last answer left input_
  Clock::time_point last_input_{};
};

}  // namespace kistwart
