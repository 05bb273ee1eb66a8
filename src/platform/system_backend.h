#pragma once
// The backend of the system the program is built for, on the process's own terminal or console.

#include <memory>

#include "platform/backend.h"

namespace kistwart {

// The one place that chooses a system's backend; nothing above it names one.
std::unique_ptr<Backend> make_system_backend(Devices& devices);

}  // namespace kistwart
