/*
 * Builds the Windows backend: a BackendCore over the caller's devices, handed a new ConsoleSystem.
 */
#include "platform/system_backend.h"

#include "platform/backend_core.h"
#include "platform/windows/console_system.h"

namespace kistwart {

std::unique_ptr<Backend> make_system_backend(Devices& devices) {
  return std::make_unique<BackendCore>(devices, std::make_unique<ConsoleSystem>());
}

}  // namespace kistwart
