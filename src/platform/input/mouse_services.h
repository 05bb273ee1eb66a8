#pragma once
// The program's mouse operations over the driver: detect, confine, show, hide and poll.

#include <cstdint>

#include "platform/input/mouse_driver.h"

namespace kistwart {

// The pointer state as the last poll left it: row, column (1-based), left and right button
// (-1 down, 0 up); all zero until the first poll.
struct PointerState {
  std::int16_t row = 0;
  std::int16_t column = 0;
  std::int16_t left = 0;
  std::int16_t right = 0;
};

// Driver units to a 1-based text cell: units / 8 + 1, rounded to the nearest, halves to even.
std::int16_t driver_units_to_cell(std::int16_t units);

// The one call-through: the four values go to the driver as AX to DX and come back as its AX to DX.
void call_driver(MouseDriver& driver, std::int16_t& ax, std::int16_t& bx, std::int16_t& cx, std::int16_t& dx);

class MouseServices {
 public:
  explicit MouseServices(MouseDriver& driver) : driver_(driver) {}

  void init();
  void confine(std::int16_t top, std::int16_t left, std::int16_t bottom, std::int16_t right);
  void show();
  void hide();
  void poll(std::int16_t& row, std::int16_t& column, std::int16_t& left, std::int16_t& right);
  void poll(PointerState& state) { poll(state.row, state.column, state.left, state.right); }

  // The pointer onto a cell, as the keys move it (driver function 4).
  void move_pointer(std::int16_t row, std::int16_t column);
  // A left or right button is down, also while a poll reads it up (held, not yet repeating).
  bool button_held() const { return present != 0 && driver_.held(); }
  // The buttons read up until pressed again, though still down.
  void forget_held_buttons() { driver_.forget_held(); }
  // As forget_held_buttons(), and presses not polled yet are dropped.
  void forget_presses() { driver_.forget_presses(); }
  // Left and right presses, and middle ones, made so far: a new one tells a press from a repeat.
  std::size_t presses() const { return driver_.presses(); }
  std::size_t middle_presses() const { return driver_.middle_presses(); }

  // -1 once a driver is installed and its reset reported success, else 0.
  std::int16_t present = 0;

 private:
  // Presence is decided by the first operation; without a driver nothing calls it.
  bool ready();
  void call(std::int16_t function, std::int16_t& bx, std::int16_t& cx, std::int16_t& dx);

  MouseDriver& driver_;
  bool decided_ = false;
};

}  // namespace kistwart
