#pragma once
// The keys of the stores screen: one table holds each key, the action it stands for and the words
// that tell the user about it; the help overlay's lines and the key summary are made from it.

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/editor/action.h"
#include "platform/input/key.h"

namespace kistwart {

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
  Action action;
  std::string_view word = {};  // how the help names the key; none where it is told with another
  std::string_view does = {};  // what the keys of the line that starts here do
  std::string_view brief = {};  // the same in a word or two, for the command line's key summary
  int run = 1;                 // keys in a row from `key` on that the binding holds
  bool console_only = false;   // bound only where kCtrlZAndYAreKeys
};

inline constexpr std::array<KeyBinding, 35> kKeyBindings = {{
    {Key::code(PcKey::kUp), Action::kMarkUp, "Up", "mark the item above or below", "mark an item"},
    {Key::code(PcKey::kDown), Action::kMarkDown, "Down"},
    {Key::code(PcKey::kLeft), Action::kMarkAcross, "Left", "mark the item beside it in the other column", "the other column"},
    {Key::code(PcKey::kRight), Action::kMarkAcross, "Right"},
    {Key::code(PcKey::kHome), Action::kMarkFirst, "Home", "mark the first or the last item shown", "the first or last"},
    {Key::code(PcKey::kEnd), Action::kMarkLast, "End"},
    {Key::character('+'), Action::kRaise, "+", "raise or lower the marked count by one", "change it"},
    {Key::code(PcKey::kKeypadPlus), Action::kRaise},
    {Key::character('-'), Action::kLower, "-"},
    {Key::code(PcKey::kKeypadMinus), Action::kLower},
    {.key = Key::character('0'), .action = Action::kType, .word = "0-9",
     .does = "type a new count (0-255) for the marked item", .brief = "type a new count",
     .run = 10},
    {Key::enter(), Action::kSetTyped, "Enter"},
    {Key::backspace(), Action::kTakeBack, "Backspace", "take back a typed digit", "a digit back"},
    {Key::code(PcKey::kPageUp), Action::kPageUp, "Page Up", "show the first or the last items", "page"},
    {Key::code(PcKey::kPageDown), Action::kPageDown, "Page Down"},
    {Key::tab(), Action::kNextBase, "Tab", "next base", "next base"},
    {Key::code(PcKey::kCtrlPageDown), Action::kNextBase, "Ctrl+PgDn"},
    {Key::code(PcKey::kShiftTab), Action::kPrevBase, "Shift+Tab", "previous base", "previous base"},
    {Key::code(PcKey::kCtrlPageUp), Action::kPrevBase, "Ctrl+PgUp"},
    {Key::ctrl('s'), Action::kSave, "Ctrl+S", "save the base shown", "save"},
    {Key::code(PcKey::kF2), Action::kSave, "F2"},
    {Key::character('q'), Action::kQuit, "q", "quit", "quit"},
    {Key::code(PcKey::kF10), Action::kQuit, "F10"},
    {Key::character('u'), Action::kUndo, "u", "undo the last change of the base", "undo"},
    {.key = Key::ctrl('z'), .action = Action::kUndo, .word = "Ctrl+Z", .console_only = true},
    {Key::ctrl('r'), Action::kRedo, "Ctrl+R", "redo the change undone last", "redo"},
    {.key = Key::ctrl('y'), .action = Action::kRedo, .word = "Ctrl+Y", .console_only = true},
    {Key::code(PcKey::kF3), Action::kChanges, "F3", "the counts that differ from the file", "changes"},
    {Key::character('d'), Action::kChanges, "d"},
    {Key::code(PcKey::kF4), Action::kOverview, "F4", "every base at a glance", "every base at a glance"},
    {Key::character('o'), Action::kOverview, "o"},
    {Key::character('n'), Action::kNames, "n", "switch item names: German, English, a names file", "other item names"},
    {Key::code(PcKey::kF1), Action::kHelp, "F1", "this help", "all keys"},
    {Key::character('?'), Action::kHelp, "?"},
    {Key::escape(), Action::kEscape, "Escape", "drop the typing, else leave (nothing is saved)", "leaves"},
}};

// What a key does on the stores screen; nothing for a key bound to nothing.
std::optional<Action> key_action(Key key);

// A line of the help: what is pressed or clicked, and what it does.
struct HelpLine {
  std::string_view keys;
  std::string_view does;
  std::string_view brief = {};  // for the key summary; none where it tells nothing new there
};

// What the help tells after the keys: the clicks, and the keys bound to nothing.
inline constexpr std::array<HelpLine, 3> kClickHelp = {{
    {"Click << or >>", "lower or raise a count; hold to repeat", "lower or raise a count (hold to repeat)"},
    {"Click a button", "its action; with changes a step or quit asks first", "its action"},
    {"Other character keys", "on a button, that button; elsewhere nothing"},
}};

// The width of the keys' column in a help line.
inline constexpr std::size_t kHelpKeysWidth = 22;

// The help's lines as printed, the keys' and then the clicks': the keys, padded, then what they do.
std::vector<std::string> key_help_lines();

// The keys and clicks in a few short lines of at most 78 characters, for the help text of the
// command line: "  Mouse: ...", then "  Keys:  Up/Down mark an item; ...".
std::vector<std::string> key_summary_lines();

}  // namespace kistwart
