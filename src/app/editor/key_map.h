#pragma once
// The keys of the stores screen: one table holds each key, the action it stands for and the words
// that tell the user about it; the help overlay's lines are made from it.

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/input/key.h"

namespace kistwart {

enum class KeyAction {
  kMarkUp,      // the item above; from a column's top on to the end of the other
  kMarkDown,    // the item below; from a column's end on to the top of the other
  kMarkAcross,  // the item on the same row of the other column
  kMarkFirst,   // the first item shown
  kMarkLast,    // the last item shown
  kRaise,       // the marked count up by one, as a click on its ">>"
  kLower,       // and down, as "<<"
  kType,        // a digit of a new value for the marked count
  kSetTyped,    // the typed value becomes the count; nothing while nothing is typed
  kTakeBack,    // the last typed digit goes; nothing while nothing is typed
  kPageUp,      // the buttons' actions
  kPageDown,
  kNextBase,
  kPrevBase,
  kSave,
  kQuit,
  kUndo,        // the last change of the shown base taken back
  kRedo,        // and made again
  kChanges,     // the overlay of the counts that differ from the file
  kOverview,    // every base at a glance
  kNames,       // the next catalogue's item names
  kHelp,        // the overlay of every key and click
  kEscape,      // typing dropped; else the loop left, as ever
};

// Ctrl+Z and Ctrl+Y reach the program as keys in the Windows console only: a POSIX terminal stops
// the program at Ctrl+Z (some at Ctrl+Y too).
#ifdef _WIN32
inline constexpr bool kCtrlZAndYAreKeys = true;
#else
inline constexpr bool kCtrlZAndYAreKeys = false;
#endif

// A key and what it does. The help tells the keys in lines: a binding with `does` starts a line,
// and the bindings after it that say no `does` of their own add their words to it.
struct KeyBinding {
  Key key;
  KeyAction action;
  std::string_view word = {};  // how the help names the key; none where it is told with another
  std::string_view does = {};  // what the keys of the line that starts here do
  int run = 1;                 // keys in a row from `key` on that the binding holds
  bool console_only = false;   // bound only where kCtrlZAndYAreKeys
};

inline constexpr std::array<KeyBinding, 35> kKeyBindings = {{
    {Key::code(PcKey::kUp), KeyAction::kMarkUp, "Up", "mark the item above or below"},
    {Key::code(PcKey::kDown), KeyAction::kMarkDown, "Down"},
    {Key::code(PcKey::kLeft), KeyAction::kMarkAcross, "Left", "mark the item beside it in the other column"},
    {Key::code(PcKey::kRight), KeyAction::kMarkAcross, "Right"},
    {Key::code(PcKey::kHome), KeyAction::kMarkFirst, "Home", "mark the first or the last item shown"},
    {Key::code(PcKey::kEnd), KeyAction::kMarkLast, "End"},
    {Key::character('+'), KeyAction::kRaise, "+", "raise or lower the marked count by one"},
    {Key::code(PcKey::kKeypadPlus), KeyAction::kRaise},
    {Key::character('-'), KeyAction::kLower, "-"},
    {Key::code(PcKey::kKeypadMinus), KeyAction::kLower},
    {.key = Key::character('0'), .action = KeyAction::kType, .word = "0-9",
     .does = "type a new count (0-255) for the marked item", .run = 10},
    {Key::enter(), KeyAction::kSetTyped, "Enter"},
    {Key::backspace(), KeyAction::kTakeBack, "Backspace", "take back a typed digit"},
    {Key::code(PcKey::kPageUp), KeyAction::kPageUp, "Page Up", "show the first or the last items"},
    {Key::code(PcKey::kPageDown), KeyAction::kPageDown, "Page Down"},
    {Key::tab(), KeyAction::kNextBase, "Tab", "next base"},
    {Key::code(PcKey::kCtrlPageDown), KeyAction::kNextBase, "Ctrl+PgDn"},
    {Key::code(PcKey::kShiftTab), KeyAction::kPrevBase, "Shift+Tab", "previous base"},
    {Key::code(PcKey::kCtrlPageUp), KeyAction::kPrevBase, "Ctrl+PgUp"},
    {Key::ctrl('s'), KeyAction::kSave, "Ctrl+S", "save the base shown"},
    {Key::code(PcKey::kF2), KeyAction::kSave, "F2"},
    {Key::character('q'), KeyAction::kQuit, "q", "quit"},
    {Key::code(PcKey::kF10), KeyAction::kQuit, "F10"},
    {Key::character('u'), KeyAction::kUndo, "u", "undo the last change of the base"},
    {.key = Key::ctrl('z'), .action = KeyAction::kUndo, .word = "Ctrl+Z", .console_only = true},
    {Key::ctrl('r'), KeyAction::kRedo, "Ctrl+R", "redo the change undone last"},
    {.key = Key::ctrl('y'), .action = KeyAction::kRedo, .word = "Ctrl+Y", .console_only = true},
    {Key::code(PcKey::kF3), KeyAction::kChanges, "F3", "the counts that differ from the file"},
    {Key::character('d'), KeyAction::kChanges, "d"},
    {Key::code(PcKey::kF4), KeyAction::kOverview, "F4", "every base at a glance"},
    {Key::character('o'), KeyAction::kOverview, "o"},
    {Key::character('n'), KeyAction::kNames, "n", "switch item names: German, English, a names file"},
    {Key::code(PcKey::kF1), KeyAction::kHelp, "F1", "this help"},
    {Key::character('?'), KeyAction::kHelp, "?"},
    {Key::escape(), KeyAction::kEscape, "Escape", "drop the typing, else leave (nothing is saved)"},
}};

// What a key does on the stores screen; nothing for a key bound to nothing.
std::optional<KeyAction> key_action(Key key);

// A line of the help: what is pressed or clicked, and what it does.
struct HelpLine {
  std::string_view keys;
  std::string_view does;
};

// What the help tells after the keys: the clicks, and the keys bound to nothing.
inline constexpr std::array<HelpLine, 3> kClickHelp = {{
    {"Click << or >>", "lower or raise a count; hold to repeat"},
    {"Click a button", "its action; with changes a step or quit asks first"},
    {"Other character keys", "on a button, that button; elsewhere nothing"},
}};

// The keys in a few short lines, for the help text of the command line. Keep it with the table.
inline constexpr std::array<std::string_view, 7> kKeySummary = {{
    "On the stores screen:",
    "  Mouse: click << or >> to lower or raise a count (hold to repeat) or a button.",
    "  Keys:  arrows, Home, End mark an item; + and - change it; digits and Enter",
    "         type a new count; Page Up, Page Down page; Tab, Shift+Tab next and",
    "         previous base; Ctrl+S or F2 save; u undo, Ctrl+R redo; F3 changes;",
    "         F4 or o every base at a glance; n other item names; q or F10 quit;",
    "         F1 or ? all keys; Escape leaves.",
}};

// The width of the keys' column in a help line.
inline constexpr std::size_t kHelpKeysWidth = 22;

// The help's lines as printed, the keys' and then the clicks': the keys, padded, then what they do.
std::vector<std::string> key_help_lines();

}  // namespace kistwart
