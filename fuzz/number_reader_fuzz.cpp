#include <cstddef>
#include <cstdint>
#include <string_view>

#include "app/number/number_reader.h"
#include "platform/error.h"

// The bytes as they are, without a terminating zero, so reading past the text shows.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  try {
    kistwart::read_number(text);
  } catch (const kistwart::RuntimeError&) {
  }
  return 0;
}
