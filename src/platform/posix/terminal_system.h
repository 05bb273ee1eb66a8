#pragma once
// A POSIX terminal as the backend core's system: termios modes, the window size by ioctl, waits
// on the input and the signals' self-pipe, and input bytes decoded into keys and mouse reports.

#include <cstdint>
#include <string>
#include <vector>

#include <termios.h>

#include "platform/input/input_decoder.h"
#include "platform/system.h"

namespace kistwart {

class TerminalSystem final : public System {
 public:
  // Installs the signal handlers, which give the terminal back on every way out.
  TerminalSystem(int input_fd, int output_fd);
  ~TerminalSystem() override;
  TerminalSystem(const TerminalSystem&) = delete;
  TerminalSystem& operator=(const TerminalSystem&) = delete;

  bool input_is_terminal() const override { return input_is_tty_; }
  bool output_is_terminal() const override { return output_is_tty_; }
  const char* terminal_type() const override;
  ColorMode color_mode() const override;
  std::string refusal() const override { return refusal_; }
  bool error_output_is_output() const override;

  WindowSize size() override;
  void request_size() override;
  void raw_modes_on() override;
  void raw_modes_again() override;
  void raw_modes_off() override;
  void screen_on() override;
  void screen_off() override;
  void clear_screen() override;

  Ready wait_ready(int timeout_ms, Listen listen) override;
  bool read_input(Devices& devices) override;
  bool input_pending() const override { return !input_.empty(); }
  void take_pending(Devices& devices) override { decode(devices, true); }
  Notes take_notes() override;
  void stop() override;

  void present(const TextConsole::Cells& frame, Renderer& renderer, std::string& out) override;
  void write(std::string_view bytes) override;
  std::string output_failure() const override { return output_failure_; }

 private:
  void decode(Devices& devices, bool stalled);
  // Where the waits cannot watch `fd`, it becomes a copy of it that they can; false, with the
  // refusal said, where none can be had.
  bool keep_waitable(int& fd);

  int in_;
  int out_;
  std::string output_failure_;  // the system's words for the first write that failed
  bool input_is_tty_;
  bool output_is_tty_;
  bool in_gnu_screen_;  // looked up once: the colours and the capabilities both depend on it
  bool input_open_ = true;   // false once a redirected input has ended
  bool modes_saved_ = false;
  bool input_mode_ = false;  // raw input set on the terminal
  termios saved_modes_{};
  bool capabilities_known_ = false;  // looked up at the first full screen
  std::string pending_;              // set-up or clear, sent with the next write
  bool set_up_pending_ = false;      // the full screen's set-up among them
  TerminalCapabilities capabilities_;
  std::vector<std::uint8_t> input_;  // bytes that wait for the rest of a sequence
  InputState input_state_ = InputState::kReady;  // where the decoder's last answer left input_
  std::string refusal_;
  std::vector<int> copies_;  // descriptors of our own that stand in for in_ or out_ in waits
};

}  // namespace kistwart
