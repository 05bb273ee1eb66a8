#pragma once
// The program's state for the whole run, one value passed by reference, so a test can build any.

#include <optional>
#include <string>

#include "platform/mouse_services.h"
#include "platform/platform.h"
#include "savegame/base_file.h"
#include "savegame/data_stream.h"
#include "savegame/item_catalogue.h"
#include "screen/status_line.h"

namespace kistwart {

struct ProgramState {
  explicit ProgramState(Platform& p, std::span<const std::string_view> data = program_data())
      : platform(p), stream(data) {}

  Platform& platform;
  std::string game_directory = ".";  // where GAME_<n> is looked for
  float SAVEGAME = 0;                // savegame number read from the argument
  float I = 1;                       // number of the base held in BASIS (1-8)
  double START = 0;                  // index of the first item shown (0 or 8)
  float WA = 0;                      // index of the item under the pointer
  BASISTYPE BASIS;                   // the base being edited
  ItemNames DINGE;                   // display names of the items
  DataStream stream;                 // the embedded data stream and its read position
  PointerState pointer;              // Y, X, L, R as the last poll left them
  std::optional<BaseFile> file;      // the savegame's base file while it is open
  StoredBase stored;                 // what the file holds of BASIS, as last read or saved
  std::optional<int> mark;           // the item the last drawing marked: where keys act
  std::string typed;                 // digits typed for the marked count, not set yet
  std::optional<TextConsole::Cells> under_help;  // what the help overlay covers while it is shown
};

}  // namespace kistwart
