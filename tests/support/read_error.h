#pragma once
// The error message a read of the data stream ends with, or none where it reads.

#include <optional>
#include <string>

#include "platform/error.h"
#include "savegame/data_stream.h"

namespace kistwart::testing {

inline std::optional<std::string> read_error(DataStream& stream) {
  try {
    stream.read();
  } catch (const RuntimeError& error) {
    return std::string(message(error.code()));
  }
  return std::nullopt;
}

}  // namespace kistwart::testing
