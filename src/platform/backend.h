#pragma once
// What lies under the console: a screen to show it on, time, and the input that arrives meanwhile.

#include <chrono>

#include "platform/keyboard.h"
#include "platform/mouse_driver.h"
#include "platform/text_console.h"

namespace kistwart {

// The devices the backend feeds and shows: the console model, the keyboard buffer, the mouse driver.
struct Devices {
  TextConsole console;
  KeyQueue keys;
  MouseDriver mouse{false};
};

// Whether a wait may end before its time.
enum class Wake : bool { kNever, kOnPressOrKey };

class Backend {
 public:
  virtual ~Backend() = default;

  // Whether a mouse driver can serve this program (decided once, before MOUSEINIT).
  virtual bool mouse_available() const = 0;
  // Standard input or output is not a terminal.
  virtual bool redirected() const = 0;
  // Gives the program the 80x50 cell screen; "Illegal function call" where that cannot be had.
  virtual void enter_full_screen() = 0;
  // Gives the terminal its own screen back; harmless when not in full screen.
  virtual void leave_full_screen() = 0;
  // Shows what the console holds now.
  virtual void flush() = 0;
  // Shows the console, then lets `duration` pass while keys and mouse reports are collected.
  // With Wake::kOnPressOrKey the wait ends early once a mouse button goes down or a key arrives
  // during it; motion and releases never end it.
  virtual void wait(std::chrono::microseconds duration, Wake wake = Wake::kNever) = 0;
};

}  // namespace kistwart
