#pragma once
// The process's signals while the terminal is the program's. Ending, stopping and resizing ones
// are noted through a self-pipe and acted on in the program's own flow; those whose default
// action ends the process give the terminal back first; a closed pipe and a file past the size
// limit show up as failed writes instead.

#include <termios.h>

#include "platform/system.h"

namespace kistwart {

// `input_fd` and `output_fd` are the terminal a crash gives back.
void install_signal_handlers(int input_fd, int output_fd);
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

}  // namespace kistwart
