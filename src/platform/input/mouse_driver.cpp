#include "platform/input/mouse_driver.h"

#include <algorithm>
#include <limits>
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

void MouseDriver::call(MouseRegisters& registers) {
  switch (registers.ax) {
    case 0:
      reset();
      registers.ax = -1;  // installed
      registers.bx = 2;   // two buttons
      break;
    case 1:
      show_count_ = std::min(show_count_ + 1, 0);
      break;
    case 2:
      --show_count_;
      break;
    case 3:
      poll(registers);
      break;
    case 4:
      x_ = registers.cx;
      y_ = registers.dx;
      clamp();
      break;
    case 7:
      min_x_ = std::min(registers.cx, registers.dx);
      max_x_ = std::max(registers.cx, registers.dx);
      clamp();
      break;
    case 8:
      min_y_ = std::min(registers.cx, registers.dx);
      max_y_ = std::max(registers.cx, registers.dx);
      clamp();
      break;
    default:
      break;
  }
}

void MouseDriver::report(const MouseReport& report) {
  ++reports_;
  // Cells beyond what 16-bit driver coordinates hold (no terminal or console reports them) are
  // taken at that edge before they are counted in driver units.
  constexpr int kLastCell = std::numeric_limits<std::int16_t>::max() / kCellSize + 1;
  x_ = (std::clamp(report.column, 1, kLastCell) - 1) * kCellSize;
  y_ = (std::clamp(report.row, 1, kLastCell) - 1) * kCellSize;
  const bool in_range = x_ >= min_x_ && x_ <= max_x_ && y_ >= min_y_ && y_ <= max_y_;
  clamp();
  // Middle button and wheel only move the pointer: they never touch the left and right buttons.
  const int index = button_index(report.button);
  const bool neither = report.button == MouseReport::Button::kNone;
  switch (report.kind) {
    case MouseReport::Kind::kPress:
      // Clamped, a press beside the range would act at its edge, on what the user did not click.
      if (!in_range) break;
      if (index >= 0) {
        buttons_[index] = {true, true, x_, y_, now()};
        ++presses_;
      }
      if (report.button == MouseReport::Button::kMiddle) ++middle_presses_;
      break;
    case MouseReport::Kind::kRelease:
      if (index >= 0) buttons_[index].held = false;
      // A legacy release does not say which button.
      if (neither) buttons_[0].held = buttons_[1].held = false;
      break;
    case MouseReport::Kind::kMotion:
      // Motion with no button held: a release that went elsewhere is not waited for.
      if (neither) buttons_[0].held = buttons_[1].held = false;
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
  buttons_[0] = buttons_[1] = {};
}

void MouseDriver::clamp() {
  x_ = std::clamp(x_, min_x_, max_x_);
  y_ = std::clamp(y_, min_y_, max_y_);
}

void MouseDriver::poll(MouseRegisters& registers) {
  // A press not read yet is reported where it was made, even if the pointer moved on since;
  // of two, the earlier one's cell.
  const ButtonState* first = nullptr;
  for (const ButtonState& b : buttons_) {
    if (b.pressed && (first == nullptr || b.at < first->at)) first = &b;
  }
  registers.cx = static_cast<std::int16_t>(first != nullptr ? first->x : x_);
  registers.dx = static_cast<std::int16_t>(first != nullptr ? first->y : y_);
  const Clock::time_point time = now();
  int bits = 0;
  for (int i = 0; i < 2; ++i) {
    ButtonState& b = buttons_[i];
    if (b.pressed || (b.held && time - b.at >= kRepeatDelay)) bits |= 1 << i;
    b.pressed = false;
  }
  registers.bx = static_cast<std::int16_t>(bits);
}

}  // namespace kistwart
