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

void MouseDriver::set_position(int x, int y) {
  x_ = x;
  y_ = y;
  clamp();
}

void MouseDriver::set_horizontal_range(int first, int last) {
  min_x_ = std::min(first, last);
  max_x_ = std::max(first, last);
  clamp();
}

void MouseDriver::set_vertical_range(int first, int last) {
  min_y_ = std::min(first, last);
  max_y_ = std::max(first, last);
  clamp();
}

void MouseDriver::report(const MouseReport& report) {
  ++reports_;
  // Cells beyond what 16-bit driver coordinates hold (no terminal or console reports them) are
  // taken at that edge before they are counted in driver units.
  constexpr int kLastCell = std::numeric_limits<std::int16_t>::max() / kCellSize + 1;
  const int x = (std::clamp(report.column, 1, kLastCell) - 1) * kCellSize;
  const int y = (std::clamp(report.row, 1, kLastCell) - 1) * kCellSize;
  const bool in_range = x >= min_x_ && x <= max_x_ && y >= min_y_ && y <= max_y_;
  // Middle button and wheel only move the pointer: they never touch the left and right buttons.
  const int index = button_index(report.button);
  const bool neither = report.button == MouseReport::Button::kNone;
  // A release where its press was made is no motion: where the press's action put the pointer
  // (the keys' mark, a jump from the overview), it stays.
  const auto pressed_here = [&](const ButtonState& b) {
    return b.number != 0 && b.x == std::clamp(x, min_x_, max_x_) && b.y == std::clamp(y, min_y_, max_y_);
  };
  const bool release_in_place = report.kind == MouseReport::Kind::kRelease &&
                                ((index >= 0 && pressed_here(buttons_[index])) ||
                                 (neither && (pressed_here(buttons_[0]) || pressed_here(buttons_[1]))));
  if (!release_in_place) {
    x_ = x;
    y_ = y;
    clamp();
  }
  switch (report.kind) {
    case MouseReport::Kind::kPress:
      // Clamped, a press beside the range would act at its edge, on what the user did not click.
      if (!in_range) break;
      if (index >= 0) {
        buttons_[index] = {true, true, x_, y_, now(), ++presses_};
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

std::optional<std::size_t> MouseDriver::press_waiting() const {
  std::optional<std::size_t> first;
  for (const ButtonState& b : buttons_) {
    if (b.pressed && (!first || b.number < *first)) first = b.number;
  }
  return first;
}

bool MouseDriver::reset() {
  x_ = 320;
  y_ = 200;
  min_x_ = 0;
  max_x_ = 639;
  min_y_ = 0;
  max_y_ = 399;
  show_count_ = -1;
  buttons_[0] = buttons_[1] = {};
  return true;
}

void MouseDriver::clamp() {
  x_ = std::clamp(x_, min_x_, max_x_);
  y_ = std::clamp(y_, min_y_, max_y_);
}

DriverPoll MouseDriver::poll() {
  // A press not read yet is reported where it was made, even if the pointer moved on since;
  // of two, the earlier one's cell.
  const ButtonState* first = nullptr;
  for (const ButtonState& b : buttons_) {
    if (b.pressed && (first == nullptr || b.at < first->at)) first = &b;
  }
  DriverPoll read{first != nullptr ? first->x : x_, first != nullptr ? first->y : y_};
  const Clock::time_point time = now();
  bool down[2] = {};
  for (int i = 0; i < 2; ++i) {
    ButtonState& b = buttons_[i];
    down[i] = b.pressed || (b.held && time - b.at >= kRepeatDelay);
    b.pressed = false;
  }
  read.left = down[0];
  read.right = down[1];
  return read;
}

}  // namespace kistwart
