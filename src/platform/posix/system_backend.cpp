/*
 * Builds the terminal backend on standard input and output; it keeps a reference to `devices`.
 */
#include "platform/system_backend.h"

#include <unistd.h>

#include "platform/posix/terminal_backend.h"

namespace kistwart {

std::unique_ptr<Backend> make_system_backend(Devices& devices) {
  return std::make_unique<TerminalBackend>(devices, STDIN_FILENO, STDOUT_FILENO);
}

}  // namespace kistwart
