#pragma once
// The program's mouse over the driver: detect, confine, show, hide and poll, in text cells.

#include <cstddef>
#include <cstdint>
#include <optional>

#include "platform/input/mouse_driver.h"

namespace kistwart {

// The left and right buttons as a poll reads them.
struct Buttons {
  bool left = false;
  bool right = false;
  bool any() const { return left || right; }
  friend bool operator==(const Buttons&, const Buttons&) = default;
};

// The pointer as the last poll left it: its cell (1-based) and buttons. Row and column are 16-bit,
// as the driver's units are; all zero until the first poll.
struct Pointer {
  std::int16_t row = 0;
  std::int16_t column = 0;
  Buttons buttons;
  friend bool operator==(const Pointer&, const Pointer&) = default;
};

// Rows and columns the pointer is kept within, inclusive.
struct CellRange {
  int top = 1;
  int left = 1;
  int bottom = 1;
  int right = 1;
};

// Driver units to a 1-based text cell: units / 8 + 1, rounded to the nearest, halves to even.
std::int16_t driver_units_to_cell(int units);

class Mouse {
 public:
  explicit Mouse(MouseDriver& driver) : driver_(driver) {}

  // Whether a driver is there and answered its reset; decided by the first call of any operation.
  bool init();
  bool present() const { return present_; }
  void confine(CellRange range);
  void show();
  void hide();
  // Without a driver, a pointer that has never moved.
  Pointer poll();

  // The pointer onto a cell, as the keys move it.
  void move_pointer(int row, int column);
  // A left or right button is down, also while a poll reads it up (held, not yet repeating).
  bool button_held() const { return present_ && driver_.held(); }
  // The buttons read up until pressed again, though still down.
  void forget_held_buttons() { driver_.forget_held(); }
  // As forget_held_buttons(), and presses not polled yet are dropped.
  void forget_presses() { driver_.forget_presses(); }
  // The number of the earliest press not polled yet (KeyArrival::presses_before tells which came
  // first).
  std::optional<std::size_t> press_waiting() const { return present_ ? driver_.press_waiting() : std::nullopt; }
  // Left and right presses, and middle ones, made so far: a new one tells a press from a repeat.
  std::size_t presses() const { return driver_.presses(); }
  std::size_t middle_presses() const { return driver_.middle_presses(); }

 private:
  // Presence is decided by the first operation; without a driver nothing calls it.
  bool ready();

  MouseDriver& driver_;
  bool decided_ = false;
  bool present_ = false;
};

}  // namespace kistwart
