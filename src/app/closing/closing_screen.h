#pragma once
// The closing screen: the closing text unscrambled from the data stream and written over the
// stores screen, a pause, and a wait for Escape or the left button.

#include <cstdint>

#include "platform/input/mouse_services.h"
#include "platform/platform.h"
#include "savegame/data_stream.h"

namespace kistwart {

inline constexpr std::int64_t kClosingPauseCounts = 85'000;

// Reads the closing values from `stream` (on the first entry after "XXX") and shows the text;
// returns when the user has dismissed it and the screen is cleared.
// `pointer` is the pointer state the wait polls into.
void closing_screen(Platform& platform, Pointer& pointer, DataStream& stream);

}  // namespace kistwart
