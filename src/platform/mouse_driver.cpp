/*
 * Keeps a pointer position and two buttons up to date from terminal reports, and answers numbered
 * register calls from that state. A press sets two flags: the held one lasts until a release or a
 * buttonless motion, the pressed one until the next read, so a click that ends between two reads
 * still shows once. A reset clears both.
 */
#include "platform/mouse_driver.h"

#include <algorithm>
#include <utility>

namespace kistwart {
namespace {

int button_index(MouseReport::Button button) {
  switch (button) {
    case MouseReport::Button::kLeft: return 0;
    case MouseReport::Button::kRight: return 1;
    default: return -1;
  }
}

}  // namespace

void MouseDriver::call(MouseRegisters& r) {
  switch (r.ax) {
    case 0:
      reset();
      r.ax = -1;  // installed
      r.bx = 2;   // two buttons
      break;
    case 1:
      // Capped at 0, so extra shows are not saved up: after two hides it takes two shows to reach
      // 0 again.
      show_count_ = std::min(show_count_ + 1, 0);
      break;
    case 2:
      --show_count_;
      break;
    case 3:
      r.bx = take_buttons();
      r.cx = static_cast<std::int16_t>(x_);
      r.dx = static_cast<std::int16_t>(y_);
      break;
    case 7:
      // The bounds may come in either order; sorting them keeps the minimum from exceeding the
      // maximum, which std::clamp requires.
      min_x_ = std::min(r.cx, r.dx);
      max_x_ = std::max(r.cx, r.dx);
      clamp();
      break;
    case 8:
      min_y_ = std::min(r.cx, r.dx);
      max_y_ = std::max(r.cx, r.dx);
      clamp();
      break;
    default:
      break;
  }
}

void MouseDriver::report(const MouseReport& report) {
  // Cells count from 1 and units from 0, so column 80 becomes 632.
  x_ = (report.column - 1) * kCellSize;
  y_ = (report.row - 1) * kCellSize;
  clamp();
  int index = button_index(report.button);
  switch (report.kind) {
    case MouseReport::Kind::kPress:
      if (index >= 0) {
        held_[index] = pressed_[index] = true;
        ++presses_;
      }
      break;
    case MouseReport::Kind::kRelease:
      if (index >= 0) {
        held_[index] = false;
      } else {
        held_[0] = held_[1] = false;  // a legacy release does not say which button
      }
      break;
    case MouseReport::Kind::kMotion:
      // Motion with no button held: a release that went elsewhere is not waited for.
      if (report.button == MouseReport::Button::kNone) held_[0] = held_[1] = false;
      break;
  }
}

void MouseDriver::reset() {
  x_ = 320;
  y_ = 200;
  min_x_ = 0;
  max_x_ = 639;
  min_y_ = 0;
  max_y_ = 399;
  show_count_ = -1;
  held_[0] = held_[1] = pressed_[0] = pressed_[1] = false;
}

void MouseDriver::clamp() {
  x_ = std::clamp(x_, min_x_, max_x_);
  y_ = std::clamp(y_, min_y_, max_y_);
}

std::int16_t MouseDriver::take_buttons() {
  // With left held and right clicked and released since the last read, this gives 3, and 1 on the
  // next read.
  int bits = ((held_[0] || pressed_[0]) ? 1 : 0) | ((held_[1] || pressed_[1]) ? 2 : 0);
  pressed_[0] = pressed_[1] = false;
  return static_cast<std::int16_t>(bits);
}

}  // namespace kistwart
