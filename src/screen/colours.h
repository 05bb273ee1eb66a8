#pragma once
// The colour roles of the stores screen and what is drawn over it, in one place: drawing, the
// start-up, the closing screen and the tests take their colours from here by role.

#include "platform/display/text_console.h"

namespace kistwart::colours {

// A foreground (0-31, 16 and up blink) on a background (0-7), VGA text colours.
struct Colours {
  int foreground;
  int background;
  friend constexpr bool operator==(const Colours&, const Colours&) = default;
};

inline constexpr Colours kList{7, 1};      // the list, the header and the screen behind them
inline constexpr Colours kMark{7, 4};      // the item under the pointer, an arrow just used
inline constexpr Colours kEdit{0, 7};      // a count field while a new value is typed
inline constexpr Colours kButtons{11, 4};  // the button bar's labels
inline constexpr Colours kStatus{0, 3};    // the status line: apart from the list and the buttons
inline constexpr Colours kWarning{15, 4};  // the small-window notice, a question on the status line
inline constexpr Colours kClosing{10, 1};  // the closing text
inline constexpr Colours kHelp{0, 7};      // the help overlay
inline constexpr Colours kDim{8, 1};       // the overview's rows of an item that no base holds

inline void use(TextConsole& console, Colours colours) { console.color(colours.foreground, colours.background); }

}  // namespace kistwart::colours
