#pragma once
// The backend every system shares: the full screen with its size check, flushes, waits with their
// deadlines, endings and stops, the repaint after a resize, and the restore on every way out. A
// system adds only what differs, behind System.

#include <chrono>
#include <cstddef>
#include <memory>
#include <optional>
#include <string>

#include "platform/backend.h"
#include "platform/display/renderer.h"
#include "platform/system.h"

namespace kistwart {

// Whole milliseconds from `now` until `when`, rounded up, for a system's timed wait: 0 once it has
// passed, at most a minute.
int milliseconds_until(std::chrono::steady_clock::time_point when, std::chrono::steady_clock::time_point now);

// Whether a wait may end early as its Wake says: a button went down (or a key arrived) since the
// wait began.
class WakeWatch {
 public:
  WakeWatch(const Devices& devices, Wake wake);
  bool woken() const;

 private:
  const Devices& devices_;
  Wake wake_;
  std::size_t keys_before_;
  std::size_t presses_before_;
  std::size_t reports_before_;
};

class BackendCore : public Backend {
 public:
  // The terminal is restored on every way out the core sees: leaving, a stop, the destructor.
  BackendCore(Devices& devices, std::unique_ptr<System> system);
  ~BackendCore() override;
  BackendCore(const BackendCore&) = delete;
  BackendCore& operator=(const BackendCore&) = delete;

  bool mouse_available() const override { return mouse_available_; }
  NoMouse no_mouse() const override;
  bool redirected() const override { return !system_->input_is_terminal() || !system_->output_is_terminal(); }
  std::string refusal() const override { return system_->refusal(); }
  bool error_output_is_output() const override { return system_->error_output_is_output(); }
  bool console_of_its_own() const override { return system_->console_of_its_own(); }
  std::string small_window_hint() const override { return system_->small_window_hint(); }
  void set_font_height(int pixels) override { font_height_ = pixels; }
  void enter_full_screen() override;
  void set_window_notice(WindowNotice notice) override { notice_ = std::move(notice); }
  void leave_full_screen() override;
  void flush() override;
  std::string output_failure() const override { return system_->output_failure(); }
  void wait(std::chrono::microseconds duration, Wake wake = Wake::kNever) override;
  void wait_for_wake(Wake wake) override;
  Clock::time_point now() const override { return system_->now(); }

 private:
  // Collects input until `deadline` (none: as long as it takes) or until `wake` ends the wait.
  void wait_until(std::optional<Clock::time_point> deadline, Wake wake);
  bool query_size();
  bool fits() const;
  void wait_until_large_enough();
  // Escape, of the input set aside while the notice shows, goes to the program's keys.
  void pass_escapes_on();
  void start_raw_modes();
  void restore_modes();
  void show_screen();  // the system's full screen, then everything drawn at the next flush
  TextConsole::Cells shown_frame() const;
  void handle_notes();
  void resized();
  void give_back();
  void come_back();

  Devices& devices_;
  std::unique_ptr<System> system_;
  bool mouse_available_;
  bool raw_modes_ = false;  // asked of the system and not given up since
  bool full_screen_ = false;   // the program's screen is up, also while a stop has it given back
  bool screen_shown_ = false;  // and on the terminal now
  WindowSize size_;
  int font_height_ = 0;  // in pixels, asked for as the full screen starts; 0: the font as it is
  Renderer renderer_;
  WindowNotice notice_;
  Devices set_aside_;  // input read while only Escape is taken
  std::string output_;
  Clock::time_point last_input_{};
};

}  // namespace kistwart
