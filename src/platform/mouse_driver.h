#pragma once
// The mouse driver: pointer position and buttons fed by the terminal's mouse reports, reached
// through the classic register interface (AX function, BX/CX/DX arguments and results).

#include <cstddef>
#include <cstdint>

#include "platform/input_decoder.h"

namespace kistwart {

struct MouseRegisters {
  std::int16_t ax = 0;
  std::int16_t bx = 0;
  std::int16_t cx = 0;
  std::int16_t dx = 0;
};

class MouseDriver {
 public:
  // Driver coordinates: 8 per text cell, as a text-mode driver counts them.
  static constexpr int kCellSize = 8;

  explicit MouseDriver(bool installed = false) : installed_(installed) {}

  bool installed() const { return installed_; }
  void set_installed(bool installed) { installed_ = installed; }

  // Functions 0 reset, 1 show, 2 hide, 3 position and buttons, 7 horizontal and 8 vertical range.
  void call(MouseRegisters& registers);

  // A report from the terminal moves the pointer and presses or releases its buttons.
  void report(const MouseReport& report);

  // Left and right presses reported so far, so a wait can tell that a button went down.
  std::size_t presses() const { return presses_; }

  bool pointer_shown() const { return show_count_ >= 0; }
  int pointer_row() const { return y_ / kCellSize + 1; }
  int pointer_column() const { return x_ / kCellSize + 1; }

 private:
  void reset();
  void clamp();
  std::int16_t take_buttons();

  bool installed_;
  int x_ = 320;  // the middle of 80 columns
  int y_ = 200;  // the middle of 50 rows
  int min_x_ = 0, max_x_ = 639;
  int min_y_ = 0, max_y_ = 399;
  int show_count_ = -1;   // shown at 0; hides nest below it
  bool held_[2] = {};     // left, right as the last reports left them
  bool pressed_[2] = {};  // pressed since the last read: a short click is never lost
  std::size_t presses_ = 0;
};

}  // namespace kistwart
