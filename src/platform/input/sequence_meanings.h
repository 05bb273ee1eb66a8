#pragma once
// What a complete CSI or SS3 sequence means: a key, a mouse report, or nothing read here. Where
// a sequence ends is the decoder's to find; these read only the bytes between its introducer and
// its final byte.

#include <cstdint>
#include <optional>
#include <span>

#include "platform/input/key.h"
#include "platform/input/mouse_report.h"

namespace kistwart::terminal_sequence {

using Bytes = std::span<const std::uint8_t>;

// ESC [ body final.
std::optional<Key> csi_key(Bytes body, std::uint8_t final_byte);

// ESC O body final.
std::optional<Key> ss3_key(Bytes body, std::uint8_t final_byte);

// ESC [ < body M|m; `body` lies between '<' and the final byte.
std::optional<MouseReport> sgr_mouse(Bytes body, std::uint8_t final_byte);

// ESC [ M followed by these three bytes, each 32 more than its value.
std::optional<MouseReport> x10_mouse(std::uint8_t button, std::uint8_t column, std::uint8_t row);

}  // namespace kistwart::terminal_sequence
