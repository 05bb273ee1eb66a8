#include "platform/system_backend.h"

#include "platform/windows/console_backend.h"

namespace kistwart {

std::unique_ptr<Backend> make_system_backend(Devices& devices) {
  return std::make_unique<ConsoleBackend>(devices);
}

}  // namespace kistwart
