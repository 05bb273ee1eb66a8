#pragma once
// A mouse report as terminals and consoles give it, decoded.

#include <cstdint>

namespace kistwart {

// One mouse report of the terminal, in 1-based cells.
struct MouseReport {
  enum class Kind : std::uint8_t { kPress, kRelease, kMotion };
  // kNone: a motion with no button held, or a legacy release that does not say which button.
  enum class Button : std::uint8_t { kLeft, kMiddle, kRight, kNone, kWheel };
  Kind kind = Kind::kMotion;
  Button button = Button::kNone;
  int row = 1;
  int column = 1;
  friend bool operator==(const MouseReport&, const MouseReport&) = default;
};

}  // namespace kistwart
