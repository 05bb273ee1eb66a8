#include "platform/input/mouse_services.h"

#include <cmath>

namespace kistwart {
namespace {

int to_units(int cell) { return MouseDriver::kCellSize * (cell - 1); }

}  // namespace

std::int16_t driver_units_to_cell(int units) {
  return static_cast<std::int16_t>(std::nearbyint(units / double{MouseDriver::kCellSize} + 1.0));
}

bool Mouse::ready() {
  if (!decided_) {
    decided_ = true;
    present_ = driver_.installed() && driver_.reset();
  }
  return present_;
}

bool Mouse::init() { return ready(); }

void Mouse::confine(CellRange range) {
  if (!ready()) return;
  driver_.set_horizontal_range(to_units(range.left), to_units(range.right));
  driver_.set_vertical_range(to_units(range.top), to_units(range.bottom));
}

void Mouse::show() {
  if (ready()) driver_.show();
}

void Mouse::hide() {
  if (ready()) driver_.hide();
}

Pointer Mouse::poll() {
  if (!ready()) return {};
  const DriverPoll read = driver_.poll();
  return {driver_units_to_cell(read.y), driver_units_to_cell(read.x), {read.left, read.right}};
}

void Mouse::move_pointer(int row, int column) {
  if (ready()) driver_.set_position(to_units(column), to_units(row));
}

}  // namespace kistwart
