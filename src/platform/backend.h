#pragma once
// What lies under the console: a screen to show it on, time, and the input that arrives meanwhile.

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "platform/input/keyboard.h"
#include "platform/input/mouse_driver.h"
#include "platform/display/text_console.h"

namespace kistwart {

// The devices the backend feeds and shows: the console model, the keyboard buffer, the mouse driver.
struct Devices {
  TextConsole console;
  KeyQueue keys;
  MouseDriver mouse{false};
};

// Why no mouse driver can serve the program; the first that applies, standard output first.
enum class NoMouse { kNone, kOutputNotTerminal, kInputNotTerminal, kTermUnset, kTermEmpty, kTermDumb };

// The reason from what the process has: whether its input and output are terminals, and TERM.
NoMouse no_mouse_reason(bool input_is_terminal, bool output_is_terminal, const char* term);

// The reason in a few plain words, e.g. "TERM is dumb"; empty for kNone.
std::string_view describe(NoMouse reason);

// Whether a wait may end before its time: at a press, at a key too, or at any input, a motion of
// the pointer or a middle press included (which the stores screen's mark follows at once).
enum class Wake : std::uint8_t { kNever, kOnPress, kOnPressOrKey, kOnAnyInput };

constexpr bool wakes_on_press(Wake wake) { return wake != Wake::kNever; }
constexpr bool wakes_on_key(Wake wake) { return wake == Wake::kOnPressOrKey || wake == Wake::kOnAnyInput; }
constexpr bool wakes_on_mouse(Wake wake) { return wake == Wake::kOnAnyInput; }

// The line a window of `rows` x `columns`, smaller than the screen, shows on its last row while
// the screen is up. The program words it; the backend only shows it.
using WindowNotice = std::function<std::string(int rows, int columns)>;

class Backend {
 public:
  using Clock = std::chrono::steady_clock;

  virtual ~Backend() = default;

  // Whether a mouse driver can serve this program (decided once, before init).
  virtual bool mouse_available() const = 0;
  // Why mouse_available() is false; kNone where it is true or the backend cannot tell.
  virtual NoMouse no_mouse() const { return NoMouse::kNone; }
  // Standard input or output is not a terminal.
  virtual bool redirected() const = 0;
  // Why the program must not take the terminal though a mouse could serve it, in a plain line's
  // words ("cannot make the signal pipe: Too many open files"); empty where it may.
  virtual std::string refusal() const { return {}; }
  // Whether the console was made for this process alone and goes away with it (a double-click).
  virtual bool console_of_its_own() const { return false; }
  // What else a window too small can do here, for a line of the notice of its own; empty for
  // nothing.
  virtual std::string small_window_hint() const { return {}; }
  // The full screen asks for a font `pixels` high where the console lets a program choose one,
  // and gives the old one back as it ends; 0 keeps the font.
  virtual void set_font_height(int pixels) { (void)pixels; }
  // Gives the program the 80x50 cell screen; "Illegal function call" where that cannot be had. A
  // window too small is asked to grow and shows the notice until it is large enough; Escape there
  // gives the terminal back and ends in "Illegal function call" too.
  virtual void enter_full_screen() = 0;
  // What a window too small shows while in full screen; a backend with no window keeps nothing.
  virtual void set_window_notice(WindowNotice notice) { (void)notice; }
  // Gives the terminal its own screen back; harmless when not in full screen.
  virtual void leave_full_screen() = 0;
  // Shows what the console holds now.
  virtual void flush() = 0;
  // Why standard output took not all that was flushed to it, in the system's words; empty while it
  // took everything.
  virtual std::string output_failure() const { return {}; }
  // Shows the console, then lets `duration` pass while keys and mouse reports are collected.
  // With Wake::kOnPress the wait ends early once a mouse button goes down during it, with
  // Wake::kOnPressOrKey also once a key arrives
  // during it; motion and releases never end it.
  virtual void wait(std::chrono::microseconds duration, Wake wake = Wake::kNever) = 0;
  // Shows the console, then waits with no deadline until `wake` (kOnPress or kOnPressOrKey) ends
  // the wait, so that nothing wakes the program while nothing happens. A backend that cannot
  // wait so lets 100 ms pass instead; its caller waits in a loop and comes back.
  virtual void wait_for_wake(Wake wake) { wait(std::chrono::milliseconds(100), wake); }
  // Whether standard error goes where standard output goes (as after 2>&1), so that a line
  // written to both would show twice; false where the backend cannot tell.
  virtual bool error_output_is_output() const { return false; }
  // One plain line to standard error, where the user sees it also when standard output goes
  // elsewhere. The caller has flushed what line mode printed, so the two keep their order.
  virtual void error_line(std::string_view line);
  // The time that waits let pass, for timing input (how long a mouse button has been held).
  // A real console's is the steady clock; a test's runs with its script.
  virtual Clock::time_point now() const { return Clock::now(); }
};

}  // namespace kistwart
