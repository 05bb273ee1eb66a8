#pragma once
// The mouse driver: pointer position and buttons, in driver units of 8 a text cell, fed by the
// terminal's mouse reports.

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <utility>

#include "platform/input/mouse_report.h"

namespace kistwart {

// What a poll reads: the pointer's position in driver units and the left and right buttons.
struct DriverPoll {
  int x = 0;
  int y = 0;
  bool left = false;
  bool right = false;
};

// A poll reads a left or right button down once for each press, at the cell where
// the press was made, and again at every poll once the button has been held for kRepeatDelay,
// until it is released: a click acts once, however long it took, and a held button repeats.
// Between the two it reads up, while held() tells that it is still down. A press outside the
// pointer's range is no press: it only moves the pointer to the range's edge.
class MouseDriver {
 public:
  using Clock = std::chrono::steady_clock;
  // Driver coordinates: 8 per text cell, as a text-mode driver counts them.
  static constexpr int kCellSize = 8;
  // How long a button must be held before it repeats: longer than any click.
  static constexpr std::chrono::milliseconds kRepeatDelay{400};

  explicit MouseDriver(bool installed = false) : installed_(installed) {}

  bool installed() const { return installed_; }
  void set_installed(bool installed) { installed_ = installed; }
  // Where presses and polls take their time from; the steady clock unless set.
  void set_clock(std::function<Clock::time_point()> clock) { clock_ = std::move(clock); }

  // Back to the pointer in the middle, its range the whole 80x50, hidden, no button down: true,
  // for a driver that answers.
  bool reset();
  void show() { show_count_ = std::min(show_count_ + 1, 0); }
  void hide() { --show_count_; }
  DriverPoll poll();
  void set_position(int x, int y);
  // The range the pointer stays in, from `first` to `last` (either order) of each axis.
  void set_horizontal_range(int first, int last);
  void set_vertical_range(int first, int last);

  // A report from the terminal moves the pointer and presses or releases its buttons.
  void report(const MouseReport& report);

  // Left and right presses reported so far, so a wait can tell that a button went down.
  std::size_t presses() const { return presses_; }
  // The number (1 for the first of presses()) of the earliest press a poll has not read yet.
  std::optional<std::size_t> press_waiting() const;
  // Middle presses reported so far: they touch no button's state, but may close what is shown.
  std::size_t middle_presses() const { return middle_presses_; }
  // Reports of every kind taken so far, motion included.
  std::size_t reports() const { return reports_; }
  // The left or the right button is down now.
  bool held() const { return buttons_[0].held || buttons_[1].held; }
  // Both buttons read up from now until pressed again, also if they are still down: a click
  // that has done its whole work must not go on to repeat.
  void forget_held() { buttons_[0].held = buttons_[1].held = false; }
  // As forget_held(), and presses not read yet are dropped too: what was clicked during a pause
  // that takes no input must not act after it.
  void forget_presses() { buttons_[0] = buttons_[1] = {}; }

  bool pointer_shown() const { return show_count_ >= 0; }
  int pointer_row() const { return y_ / kCellSize + 1; }
  int pointer_column() const { return x_ / kCellSize + 1; }

 private:
  struct ButtonState {
    bool held = false;     // as the last reports left it
    bool pressed = false;  // pressed since the last read: a short click is never lost
    int x = 0, y = 0;      // where the last press was made
    Clock::time_point at;  // when
    std::size_t number = 0;  // of the presses, counted from 1
  };

  void clamp();
  Clock::time_point now() const { return clock_ ? clock_() : Clock::now(); }

  bool installed_;
  std::function<Clock::time_point()> clock_;
  int x_ = 320;  // the middle of 80 columns
  int y_ = 200;  // the middle of 50 rows
  int min_x_ = 0, max_x_ = 639;
  int min_y_ = 0, max_y_ = 399;
  int show_count_ = -1;        // shown at 0; hides nest below it
  ButtonState buttons_[2] = {};  // left, right
  std::size_t presses_ = 0;
  std::size_t middle_presses_ = 0;
  std::size_t reports_ = 0;
};

}  // namespace kistwart
