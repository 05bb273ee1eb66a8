#pragma once
// A backend for tests: no terminal, and input that arrives as a script says: step by step, one
// step a wait, and then at given times on the backend's clock, which runs only while it waits.

#include <chrono>
#include <deque>
#include <functional>
#include <string>
#include <utility>

#include "platform/backend.h"
#include "platform/input/input_decoder.h"
#include "platform/input/key.h"

namespace kistwart {

class ScriptedBackend final : public Backend {
 public:
  // What arrives during one wait; it may also look at the devices as they stand then.
  using Step = std::function<void(Devices&)>;

  explicit ScriptedBackend(Devices& devices) : devices_(devices) {}

  // Each wait takes the next step; a wait with no step left throws ScriptEnded.
  ScriptedBackend& then(Step step);
  // The same, `gap` later on the clock than the wait before: a deliberate second press.
  ScriptedBackend& then_after(std::chrono::milliseconds gap, Step step);
  ScriptedBackend& then_idle(int waits = 1);
  ScriptedBackend& then_key(Key key);
  ScriptedBackend& then_report(MouseReport report);
  // The pointer moves to (row, column) and the left or right button goes down, or comes up.
  ScriptedBackend& then_press(int row, int column, MouseReport::Button button = MouseReport::Button::kLeft);
  ScriptedBackend& then_release(int row, int column, MouseReport::Button button = MouseReport::Button::kLeft);
  ScriptedBackend& then_move(int row, int column);
  // Press and release within one wait: a short click.
  ScriptedBackend& then_click(int row, int column, MouseReport::Button button = MouseReport::Button::kLeft);
  // What arrives `when` after the clock's start (Clock::time_point{}), once the steps are used up.
  // A wait that may end early ends at the first press or key of its time (at any mouse report,
  // where its wake says so).
  ScriptedBackend& at(std::chrono::microseconds when, Step step);
  std::size_t steps_left() const { return steps_.size() + timed_.size(); }
  // How long a user takes between two deliberate presses.
  static constexpr std::chrono::milliseconds kDeliberateGap{400};
  // Once the steps are used up, each wait brings Escape, kDeliberateGap after the one before, as a
  // user who leaves presses it again where it asks; a program that does not end within
  // kLeavePresses of them is taken as waiting beyond the script. None of them is a step.
  static constexpr int kLeavePresses = 4;
  ScriptedBackend& then_leave();
  // How many of those Escapes the program read before it ended.
  int leave_presses() const { return leave_presses_; }

  // Steps for then() and at().
  static Step key(Key key);
  static Step report(MouseReport report);
  static Step press(int row, int column, MouseReport::Button button = MouseReport::Button::kLeft);
  static Step release(int row, int column, MouseReport::Button button = MouseReport::Button::kLeft);
  static Step move(int row, int column);

  bool mouse_available() const override { return terminal.mouse; }
  NoMouse no_mouse() const override { return terminal.mouse ? NoMouse::kNone : terminal.no_mouse; }
  bool redirected() const override { return terminal.redirected; }
  bool error_output_is_output() const override { return terminal.error_output_is_output; }
  bool console_of_its_own() const override { return terminal.console_of_its_own; }
  std::string small_window_hint() const override { return terminal.small_window_hint; }
  void set_font_height(int pixels) override { font_height_ = pixels; }
  void enter_full_screen() override;
  void set_window_notice(WindowNotice notice) override { window_notice_ = std::move(notice); }
  void leave_full_screen() override;
  void flush() override;
  std::string output_failure() const override { return terminal.output_failure; }
  void wait(std::chrono::microseconds duration, Wake wake = Wake::kNever) override;
  void error_line(std::string_view line) override;
  Clock::time_point now() const override { return now_; }

  // What the terminal would be like.
  struct Terminal {
    bool mouse = true;        // a mouse driver can serve the program
    NoMouse no_mouse = NoMouse::kTermDumb;  // why not, where mouse is false
    bool redirected = false;  // standard input or output is not a terminal
    bool error_output_is_output = false;  // standard error goes where standard output goes (2>&1)
    bool screen = true;       // the 80x50 full screen can be had (else the terminal is 80x24)
    std::string output_failure;  // why standard output takes nothing, as a full disk; empty: it does
    bool console_of_its_own = false;  // made for the program alone, as a double-click makes one
    std::string small_window_hint;    // what else a window too small can do here
  } terminal;

  // What happened.
  bool full_screen() const { return full_screen_; }
  int waits() const { return waits_; }
  std::chrono::microseconds waited() const { return waited_; }
  // The wake of the last wait.
  Wake last_wake() const { return last_wake_; }
  // Everything line mode printed, as UTF-8.
  const std::string& line_output() const { return line_output_; }
  // Every line sent to standard error, each ended by "\n".
  const std::string& error_output() const { return error_output_; }
  int bells() const { return bells_; }
  // What the program handed over for a window too small.
  const WindowNotice& window_notice() const { return window_notice_; }
  // The console font's height the program asked for, 0 for none.
  int font_height() const { return font_height_; }

 private:
  struct Timed {
    Clock::time_point when;
    Step step;
  };
  struct Paced {
    std::chrono::milliseconds gap;
    Step step;
  };
  void wait_timed(Clock::time_point deadline, Wake wake);

  Devices& devices_;
  std::deque<Paced> steps_;
  std::deque<Timed> timed_;  // in order of time
  Clock::time_point now_{};
  bool leaving_ = false;
  int leave_presses_ = 0;
  bool full_screen_ = false;
  int waits_ = 0;
  std::chrono::microseconds waited_{0};
  Wake last_wake_ = Wake::kNever;
  std::string line_output_;
  std::string error_output_;
  int bells_ = 0;
  WindowNotice window_notice_;
  int font_height_ = 0;
};

// Thrown by a wait that finds the script used up: the program waited longer than the test meant.
struct ScriptEnded {
  int waits;
};

}  // namespace kistwart
