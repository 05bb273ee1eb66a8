#pragma once
// The program's one input wait: until a mouse button goes down (or repeats, held) or a key with
// a character or code arrives, reading the terminal's input meanwhile and moving the pointer.

#include <cstdint>
#include <functional>
#include <optional>

#include "platform/input/key.h"
#include "platform/input/mouse_services.h"
#include "platform/platform.h"

namespace kistwart {

// Counts of the input wait's pause: 100 ms.
inline constexpr std::int64_t kInputPauseCounts = 6000;

// Waits until a mouse button goes down (or repeats, held) or a key is pressed, or until `ends`
// says that the pointer's state after a poll asks for a drawing. Returns the key, or none.
std::optional<Key> wait_for_input(Platform& platform, Pointer& pointer,
                                  const std::function<bool(const Pointer&)>& ends = {});

}  // namespace kistwart
