#pragma once
// The keys of the stores screen: each key by name, the action it stands for, and the lines that
// tell the user about every key and click (the help overlay, the help text).

#include <array>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace kistwart {

// Keys as the key poll gives them: one character, or a zero byte and the PC's scan code.
namespace key {
inline constexpr std::string_view kEscape = "\x1b";
inline constexpr std::string_view kEnter = "\r";
inline constexpr std::string_view kBackspace = "\b";
inline constexpr std::string_view kTab = "\t";
inline constexpr std::string_view kCtrlS = "\x13";
inline constexpr std::string_view kUp{"\0\x48", 2};
inline constexpr std::string_view kDown{"\0\x50", 2};
inline constexpr std::string_view kLeft{"\0\x4B", 2};
inline constexpr std::string_view kRight{"\0\x4D", 2};
inline constexpr std::string_view kHome{"\0\x47", 2};
inline constexpr std::string_view kEnd{"\0\x4F", 2};
inline constexpr std::string_view kPageUp{"\0\x49", 2};
inline constexpr std::string_view kPageDown{"\0\x51", 2};
inline constexpr std::string_view kCtrlPageUp{"\0\x84", 2};
inline constexpr std::string_view kCtrlPageDown{"\0\x76", 2};
inline constexpr std::string_view kShiftTab{"\0\x0F", 2};
inline constexpr std::string_view kKeypadPlus{"\0\x4E", 2};
inline constexpr std::string_view kKeypadMinus{"\0\x4A", 2};
inline constexpr std::string_view kF1{"\0\x3B", 2};
inline constexpr std::string_view kF2{"\0\x3C", 2};
inline constexpr std::string_view kF10{"\0\x44", 2};
}  // namespace key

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
  std::string_view key;
  KeyAction action;
};

inline constexpr std::array<KeyBinding, 25> kKeyBindings = {{
    {key::kUp, KeyAction::kMarkUp},
    {key::kDown, KeyAction::kMarkDown},
    {key::kLeft, KeyAction::kMarkAcross},
    {key::kRight, KeyAction::kMarkAcross},
    {key::kHome, KeyAction::kMarkFirst},
    {key::kEnd, KeyAction::kMarkLast},
    {"+", KeyAction::kRaise},
    {key::kKeypadPlus, KeyAction::kRaise},
    {"-", KeyAction::kLower},
    {key::kKeypadMinus, KeyAction::kLower},
    {key::kEnter, KeyAction::kSetTyped},
    {key::kBackspace, KeyAction::kTakeBack},
    {key::kPageUp, KeyAction::kPageUp},
    {key::kPageDown, KeyAction::kPageDown},
    {key::kTab, KeyAction::kNextBase},
    {key::kCtrlPageDown, KeyAction::kNextBase},
    {key::kShiftTab, KeyAction::kPrevBase},
    {key::kCtrlPageUp, KeyAction::kPrevBase},
    {key::kCtrlS, KeyAction::kSave},
    {key::kF2, KeyAction::kSave},
    {"q", KeyAction::kQuit},
    {key::kF10, KeyAction::kQuit},
    {key::kF1, KeyAction::kHelp},
    {"?", KeyAction::kHelp},
    {key::kEscape, KeyAction::kEscape},
}};

// What a key does on the stores screen; nothing for a key bound to nothing. Digits type; Enter
// and Backspace act only while typing and are otherwise bound to nothing.
std::optional<KeyAction> key_action(std::string_view key, bool typing);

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
