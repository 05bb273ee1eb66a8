#pragma once
// The console's endings and a crash, while the console is the program's: Ctrl+C, Ctrl+Break and
// closing the window are noted for the program's own flow; a crash or an abort gives the console
// back first.

namespace kistwart {

class ConsoleWindow;

// `input` and `output` are the console's handles, with the modes they had, for a crash to give
// back.
void install_control_handler(void* input, void* output, unsigned long input_mode, unsigned long output_mode);
void remove_control_handler();

// The event a wait listens on: set once an ending is noted, and left set.
void* control_event();
// The signal whose ending was noted first, 0 for none.
int noted_ending();

// What a crash must give back: the modes set on the console, the full screen while it is up and,
// where it is a screen buffer of its own, the one shown before it.
void crash_restores_input_mode(bool is_set);
void crash_restores_output_mode(bool is_set);
void crash_restores_screen(bool active);
void crash_restores_cell_screen(void* cell_screen, void* line_screen);
// The console window whose size and font a crash gives back, after the screen; none after
// remove_control_handler().
void crash_gives_back(ConsoleWindow* window);

// The cursor of the screen shown before the cell screen hidden, and shown again (also after a
// crash); `drawn` returns once the console window has drawn what came before.
void hide_line_cursor(void* line_screen, void (*drawn)());
void show_line_cursor(void* line_screen);

}  // namespace kistwart
