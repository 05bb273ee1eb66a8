#pragma once
// The backend on a real POSIX terminal: the shared core over the terminal's system layer.

#include <memory>

#include "platform/backend_core.h"
#include "platform/posix/terminal_system.h"

namespace kistwart {

class TerminalBackend final : public BackendCore {
 public:
  // The terminal is restored on every way out: the destructor, a terminating signal, a crash.
  TerminalBackend(Devices& devices, int input_fd, int output_fd)
      : BackendCore(devices, std::make_unique<TerminalSystem>(input_fd, output_fd)) {}
};

}  // namespace kistwart
