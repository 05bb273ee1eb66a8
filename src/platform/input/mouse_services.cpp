/*
 * Turns mouse operations given in text cells into numbered driver calls and converts the answers
 * back to cells. The operations first ask ready(), which resets the driver on first use and keeps
 * the result. Without a driver they return early, leaving the caller's variables as they were.
 */
#include "platform/input/mouse_services.h"

#include <cmath>

namespace kistwart {
namespace {

std::int16_t to_units(std::int16_t cell) { return static_cast<std::int16_t>(8 * (cell - 1)); }

}  // namespace

// In the default rounding mode, 4 units (1.5) and 12 units (2.5) both give cell 2.
std::int16_t driver_units_to_cell(std::int16_t units) {
  return static_cast<std::int16_t>(std::nearbyint(units / 8.0 + 1.0));
}

void call_driver(MouseDriver& driver, std::int16_t& ax, std::int16_t& bx, std::int16_t& cx, std::int16_t& dx) {
  MouseRegisters registers{ax, bx, cx, dx};
  driver.call(registers);
  ax = registers.ax;
  bx = registers.bx;
  cx = registers.cx;
  dx = registers.dx;
}

bool MouseServices::ready() {
  // The reset must run only once: it also restores the full range and hides the pointer, undoing
  // confine() and show().
  if (!decided_) {
    decided_ = true;
    if (driver_.installed()) {
      std::int16_t ax = 0, bx = 0, cx = 0, dx = 0;
      call_driver(driver_, ax, bx, cx, dx);
      present = ax != 0 ? -1 : 0;
    }
  }
  return present != 0;
}

void MouseServices::call(std::int16_t function, std::int16_t& bx, std::int16_t& cx, std::int16_t& dx) {
  std::int16_t ax = function;
  call_driver(driver_, ax, bx, cx, dx);
}

void MouseServices::init() { ready(); }

void MouseServices::confine(std::int16_t top, std::int16_t left, std::int16_t bottom, std::int16_t right) {
  if (!ready()) return;
  // Columns go first, through function 7: 1 to 80 become 0 to 632 units. Rows follow through
  // function 8.
  std::int16_t bx = 0, cx = to_units(left), dx = to_units(right);
  call(7, bx, cx, dx);
  cx = to_units(top);
  dx = to_units(bottom);
  call(8, bx, cx, dx);
}

void MouseServices::show() {
  if (!ready()) return;
  std::int16_t bx = 0, cx = 0, dx = 0;
  call(1, bx, cx, dx);
}

void MouseServices::hide() {
  if (!ready()) return;
  std::int16_t bx = 0, cx = 0, dx = 0;
  call(2, bx, cx, dx);
}

void MouseServices::poll(std::int16_t& row, std::int16_t& column, std::int16_t& left, std::int16_t& right) {
  if (!ready()) return;
  std::int16_t buttons = 0, x = 0, y = 0;
  call(3, buttons, x, y);
  row = driver_units_to_cell(y);
  column = driver_units_to_cell(x);
  left = (buttons & 1) ? -1 : 0;
  right = (buttons & 2) ? -1 : 0;
}

void MouseServices::move_pointer(std::int16_t row, std::int16_t column) {
  if (!ready()) return;
  std::int16_t bx = 0, cx = to_units(column), dx = to_units(row);
  call(4, bx, cx, dx);
}

}  // namespace kistwart
