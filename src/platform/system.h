#pragma once
// What the backend core needs of a system: its terminal or console as a few plain acts. The flow
// around them (full screen, flushes, waits, endings, stops) is the core's, one for every system.

#include <chrono>
#include <string>
#include <string_view>

#include "platform/backend.h"
#include "platform/display/renderer.h"

namespace kistwart {

// A window's size in cells; 0 for a size not known.
struct WindowSize {
  int rows = 0;
  int columns = 0;
  bool known() const { return rows > 0 && columns > 0; }
};

// What the system noted since the last look: signals on POSIX, the console's control events and
// size changes on Windows.
struct Notes {
  int ending = 0;       // the signal whose ending came first, 0 for none
  bool stop = false;    // the user asked to stop (Ctrl+Z)
  bool resume = false;  // the process runs again after a stop, whoever made it
  bool resize = false;  // the window changed size or came back: everything is drawn anew
  bool any() const { return ending != 0 || stop || resume || resize; }
};

// What a wait for readiness listens for: while the screen is being set up, notes only.
enum class Listen { kNotes, kNotesAndInput };

// A wait for readiness without a timeout: only what it listens for ends it.
inline constexpr int kNoTimeout = -1;

// What a wait for readiness found.
struct Ready {
  bool notes = false;  // something was noted
  bool input = false;  // input waits to be read
};

class System {
 public:
  using Clock = std::chrono::steady_clock;

  virtual ~System() = default;

  // Whether standard input and output are the terminal (the console), and its type as TERM
  // names it: together they decide whether a mouse can be had.
  virtual bool input_is_terminal() const = 0;
  virtual bool output_is_terminal() const = 0;
  virtual const char* terminal_type() const = 0;
  // How the renderer's VT sequences send colours.
  virtual ColorMode color_mode() const = 0;
  // Why the full screen must not be taken here, in a plain line's words; empty where it may.
  virtual std::string refusal() const { return {}; }
  // Whether standard error goes where standard output goes (as after 2>&1); false where the
  // system cannot tell.
  virtual bool error_output_is_output() const { return false; }
  // Whether the console was made for this process alone, as a double-click in a file manager
  // makes one: it goes away with the process.
  virtual bool console_of_its_own() const { return false; }
  // What else a window too small can do on this system, in a few words of a line of its own;
  // empty for nothing.
  virtual std::string small_window_hint() const { return {}; }

  // The window's size as it is now.
  virtual WindowSize size() = 0;
  // Asks once for a window of 80x50; it may come a little later, or never.
  virtual void request_size() = 0;
  // Asks for a font `pixels` high, where the console lets a program choose one; the screen's
  // end gives the font back.
  virtual void request_font_height(int pixels) { (void)pixels; }
  // Keys one by one, unechoed, with the mouse; harmless when on already.
  virtual void raw_modes_on() = 0;
  // The same modes set anew, also when on already: while the process was stopped the shell may
  // have changed them.
  virtual void raw_modes_again() { raw_modes_on(); }
  // The modes as they were before; input not read yet is dropped. Harmless when off.
  virtual void raw_modes_off() = 0;
  // A screen of the program's own, blank and without a cursor, the mouse reported on it.
  virtual void screen_on() = 0;
  // The user's screen back, in the teardown order.
  virtual void screen_off() = 0;
  // Blanks the screen after a change of size, which may have moved what it showed.
  virtual void clear_screen() = 0;

  // Waits up to `timeout_ms` (kNoTimeout: as long as it takes) for a note or, as `listen` says,
  // for input.
  virtual Ready wait_ready(int timeout_ms, Listen listen) = 0;
  // Takes the input that waits into the keys and the mouse; true if any came.
  virtual bool read_input(Devices& devices) = 0;
  // Whether input waits for more to tell what it is: an ESC may start a sequence.
  virtual bool input_pending() const { return false; }
  // Nothing more came in time: the input that waits is taken as it stands, a lone ESC as Escape.
  virtual void take_pending(Devices& devices) { (void)devices; }
  // What was noted since the last look.
  virtual Notes take_notes() = 0;
  // Stops the process as the user asked; returns once it runs again.
  virtual void stop() {}

  // Shows `frame`. A VT terminal gets the renderer's bytes, appended to `out` for the next write;
  // a screen drawn cell by cell gets the rectangle the renderer says changed.
  virtual void present(const TextConsole::Cells& frame, Renderer& renderer, std::string& out) {
    renderer.render(frame, out);
  }
  // Writes to standard output as they are: text, VT sequences, bells.
  virtual void write(std::string_view bytes) = 0;
  // The system's words for the first write to standard output that failed (a full disk, a closed
  // pipe); empty while every write went through.
  virtual std::string output_failure() const { return {}; }
  // The clock the deadlines of waits run on.
  virtual Clock::time_point now() const { return Clock::now(); }
};

}  // namespace kistwart
