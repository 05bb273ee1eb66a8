#include "platform/system_backend.h"

#include <unistd.h>

#include <memory>

#include "platform/backend_core.h"
#include "platform/posix/terminal_system.h"

namespace kistwart {

std::unique_ptr<Backend> make_system_backend(Devices& devices) {
  // The terminal is restored on every way out: the core's end, a terminating signal, a crash.
  return std::make_unique<BackendCore>(devices, std::make_unique<TerminalSystem>(STDIN_FILENO, STDOUT_FILENO));
}

}  // namespace kistwart
