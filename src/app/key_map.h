#pragma once
// The keys of the stores screen: each key by name, the action it stands for, and the lines that
// tell the user about every key and click (the help overlay, the help text).

#include <array>
#include <optional>
#include <span>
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
  kSetTyped,    // the typed value becomes the count (only while typing)
  kTakeBack,    // the last typed digit goes (only while typing)
  kPageUp,      // the buttons' actions
  kPageDown,
  kNextBase,
  kPrevBase,
  kSave,
  kQuit,
  kHelp,        // the overlay of every key and click
  kEscape,      // typing dropped; else the loop left, as ever
};

struct KeyBinding {
  Key key;
  KeyAction action;
};

inline constexpr std::array<KeyBinding, 25> kKeyBindings = {{
    {Key::code(PcKey::kUp), KeyAction::kMarkUp},
    {Key::code(PcKey::kDown), KeyAction::kMarkDown},
    {Key::code(PcKey::kLeft), KeyAction::kMarkAcross},
    {Key::code(PcKey::kRight), KeyAction::kMarkAcross},
    {Key::code(PcKey::kHome), KeyAction::kMarkFirst},
    {Key::code(PcKey::kEnd), KeyAction::kMarkLast},
    {Key::character('+'), KeyAction::kRaise},
    {Key::code(PcKey::kKeypadPlus), KeyAction::kRaise},
    {Key::character('-'), KeyAction::kLower},
    {Key::code(PcKey::kKeypadMinus), KeyAction::kLower},
    {Key::enter(), KeyAction::kSetTyped},
    {Key::backspace(), KeyAction::kTakeBack},
    {Key::code(PcKey::kPageUp), KeyAction::kPageUp},
    {Key::code(PcKey::kPageDown), KeyAction::kPageDown},
    {Key::tab(), KeyAction::kNextBase},
    {Key::code(PcKey::kCtrlPageDown), KeyAction::kNextBase},
    {Key::code(PcKey::kShiftTab), KeyAction::kPrevBase},
    {Key::code(PcKey::kCtrlPageUp), KeyAction::kPrevBase},
    {Key::ctrl('s'), KeyAction::kSave},
    {Key::code(PcKey::kF2), KeyAction::kSave},
    {Key::character('q'), KeyAction::kQuit},
    {Key::code(PcKey::kF10), KeyAction::kQuit},
    {Key::code(PcKey::kF1), KeyAction::kHelp},
    {Key::character('?'), KeyAction::kHelp},
    {Key::escape(), KeyAction::kEscape},
}};

// What a key does on the stores screen; nothing for a key bound to nothing. Digits type; Enter
// and Backspace act only while typing and are otherwise bound to nothing.
std::optional<KeyAction> key_action(Key key, bool typing);

// Every key and click, told in a line each.
struct KeyHelp {
  std::string_view keys;
  std::string_view does;
};

inline constexpr std::array<KeyHelp, 16> kKeyHelp = {{
    {"Up, Down", "mark the item above or below"},
    {"Left, Right", "mark the item beside it in the other column"},
    {"Home, End", "mark the first or the last item shown"},
    {"+, -", "raise or lower the marked count by one"},
    {"0-9, Enter", "type a new count (0-255) for the marked item"},
    {"Backspace", "take back a typed digit"},
    {"Page Up, Page Down", "show the first or the last items"},
    {"Tab, Ctrl+PgDn", "next base"},
    {"Shift+Tab, Ctrl+PgUp", "previous base"},
    {"Ctrl+S, F2", "save the base shown"},
    {"q, F10", "quit"},
    {"F1, ?", "this help"},
    {"Escape", "drop the typing, else leave without saving"},
    {"Click << or >>", "lower or raise a count; hold to repeat"},
    {"Click a button", "its action"},
    {"Other keys", "act where the pointer is, as a click"},
}};

// The same in a few short lines, for the help text of the command line. Keep it with the table.
inline constexpr std::array<std::string_view, 6> kKeySummary = {{
    "On the stores screen:",
    "  Mouse: click << or >> to lower or raise a count (hold to repeat) or a button.",
    "  Keys:  arrows, Home, End mark an item; + and - change it; digits and Enter",
    "         type a new count; Page Up, Page Down page; Tab, Shift+Tab next and",
    "         previous base; Ctrl+S or F2 save; q or F10 quit; F1 or ? all keys;",
    "         Escape leaves without saving.",
}};

// The width of the keys' column in a help line.
inline constexpr std::size_t kHelpKeysWidth = 22;

// The help lines as printed: the keys, padded, then what they do.
std::vector<std::string> key_help_lines();

}  // namespace kistwart
