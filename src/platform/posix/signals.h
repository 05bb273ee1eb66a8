#pragma once
// The process's signals while the terminal is the program's. Ending, stopping, continuing and
// resizing ones are noted through a self-pipe and acted on in the program's own flow; every other
// one whose default action ends the process gives the terminal back first; a closed pipe and a
// file past the size limit show up as failed writes instead.

#include <csignal>

#include <termios.h>

#include "platform/system.h"

namespace kistwart {

// `input_fd` and `output_fd` are the terminal a crash gives back. False, with errno set and
// nothing installed, where the self-pipe cannot be made: then no signal would be heard.
bool install_signal_handlers(int input_fd, int output_fd);
void remove_signal_handlers();

// The pipe's end a wait listens on; -1 where there is none.
int signal_pipe();
// What the signals noted since the last look ask for, the pipe read to its end.
Notes take_signal_notes();

// What a crash must give back: the full screen while it is up, and the terminal's modes once
// they were read.
void crash_restores_screen(bool screen_active);
void crash_restores_modes(const termios& saved_modes);

// The stop Ctrl+Z asks for; returns once the process runs again.
void stop_as_asked();

// Stops, as a job in the background is stopped when it would change its terminal, until the
// process is in the terminal's foreground again (the shell's fg); returns at once where it is, or
// where the terminal is not its controlling one.
void wait_for_foreground(int terminal_fd);

// While it lives, the program's changes to its terminal go through from the background too
// (SIGTTOU held): giving the terminal back must not stop the program.
class OutputStopHeld {
 public:
  OutputStopHeld();
  ~OutputStopHeld();
  OutputStopHeld(const OutputStopHeld&) = delete;
  OutputStopHeld& operator=(const OutputStopHeld&) = delete;

 private:
  sigset_t previous_;
};

}  // namespace kistwart
