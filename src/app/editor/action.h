#pragma once
// What the user can ask of the stores screen, whether by a key, a click or a button: one set of
// actions, carried out in one place (actions.h).

#include <chrono>
#include <cstddef>

#include "platform/input/key.h"

namespace kistwart {

enum class Action {
  kMarkUp,      // the item above; from a column's top on to the end of the other
  kMarkDown,    // the item below; from a column's end on to the top of the other
  kMarkAcross,  // the item on the same row of the other column
  kMarkFirst,   // the first item shown
  kMarkLast,    // the last item shown
  kRaise,       // the marked count up by one: ">>" or +
  kLower,       // and down: "<<" or -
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
  kEscape,      // typing dropped; else the loop left
  kClose,       // any input over an overlay closes it
  kPoint,       // a press, or a key bound to nothing, where nothing acts: the mark follows the pointer
  kFollow,      // the pointer moved onto another item: the mark follows it, and nothing else ends
};

// When an input came, and whether it is a new press: a click, or a key after a pause in that
// key's arrivals (a held key repeats faster). Only such an input may answer a question.
struct InputTiming {
  std::chrono::steady_clock::time_point at{};
  bool new_press = true;
};

// An action as an input asked for it.
struct ActionRequest {
  Action action = Action::kPoint;
  bool at_pointer = false;  // a press or a key bound to nothing: acts where the pointer is
  std::size_t press = 0;    // the press it belongs to, so a press and its repeats are one change
  Key key = Key::character(0);  // the key that asked, for a digit typed
  InputTiming timing;
};

}  // namespace kistwart
