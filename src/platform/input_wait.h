#pragma once
// The program's one input wait: until a mouse button goes down (or repeats, held) or a key with
// a character or code arrives, reading the terminal's input meanwhile and moving the pointer.

#include <cstdint>
#include <functional>
#include <optional>

#include "platform/input/keyboard.h"
#include "platform/input/mouse_services.h"
#include "platform/platform.h"

namespace kistwart {

// Counts of the input wait's pause: 100 ms.
inline constexpr std::int64_t kInputPauseCounts = 6000;

// Waits until a mouse button goes down (or repeats, held) or a key is pressed, or until `ends`
// says that the pointer's state after a poll asks for a drawing. Returns the key, or none with
// `pointer` as the poll left it. Keys and presses come in the order they arrived: a key typed
// before a press is returned first, the pointer left as it was.
// A button held where `repeats` says it repeats nothing wakes the program for nothing: the wait
// then has no deadline (no `repeats`: a held button repeats everywhere).
std::optional<KeyArrival> wait_for_input(Platform& platform, Pointer& pointer,
                                         const std::function<bool(const Pointer&)>& ends = {},
                                         const std::function<bool(const Pointer&)>& repeats = {});

}  // namespace kistwart
