#pragma once
// A whole program without a terminal: the scripted backend under a platform and a program state.

#include <string>

#include "app/closing/program_data.h"
#include "app/editor/program_state.h"
#include "support/scripted_backend.h"

namespace kistwart::testing {

struct Rig {
  Devices devices;
  ScriptedBackend script{devices};
  Platform platform{devices, script};
  ProgramState state{platform, program_data()};

  TextConsole& console() { return devices.console; }
  // Row `row` of the screen as UTF-8.
  std::string row(int r) const { return devices.console.row_text(r); }
  // Columns first..last of a row as UTF-8.
  std::string text(int r, int first, int last) const { return devices.console.row_text(r, first, last); }
};

}  // namespace kistwart::testing
