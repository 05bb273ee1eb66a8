#pragma once
// The overview's keys: one table holds each key and what it does there; the key line under the
// overview is made from it.

#include <optional>
#include <string>

#include "platform/input/key.h"

namespace kistwart {

enum class OverviewAction {
  kUp, kDown, kLeft, kRight, kFirst, kLast, kPageUp, kPageDown,
  kRaise, kLower, kType, kTakeBack, kEnter, kMoveLeft, kMoveRight,
  kSave, kUndo, kRedo, kChanges, kClose, kNames,
};

// What a key does in the overview; nothing for a key bound to nothing there. Digits type.
std::optional<OverviewAction> overview_action(Key key);

// The line under the overview that tells its keys: at most 80 columns.
std::string overview_key_line();

}  // namespace kistwart
