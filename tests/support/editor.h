#pragma once
// The editing loop's world for tests: a savegame in a scratch directory, the item names, the
// 80x50 screen and the mouse as start-up leaves them, base 1 read, all on the scripted backend.

#include <string>
#include <vector>

#include "app/editor/program_state.h"
#include "support/game.h"
#include "support/rig.h"
#include "support/stores_cells.h"
#include "support/temp_dir.h"

namespace kistwart::testing {

// Escape, at a time of the script; where it only asks, the Escapes of then_leave() answer.
inline ScriptedBackend::Step leaving() { return ScriptedBackend::key(Key::escape()); }

class Editor;

// Runs the editing loop over the script given so far, then leaves; the test fails where the loop
// waits beyond the script or ends before its end.
void run_loop(Editor& editor);

class Editor {
 public:
  // Bases 1 to 3 named Alpha, Beta and Gamma, 4 to 8 empty, as in the sample game.
  static std::vector<BaseRecord> three_bases();

  explicit Editor(std::vector<BaseRecord> bases = three_bases());

  ProgramState& s() { return rig_.state; }
  ScriptedBackend& script() { return rig_.script; }
  // The pointer state as a poll would leave it.
  void point(int row, int column, bool left = false, bool right = false);
  void point(layout::Cell cell) { point(cell.row, cell.column); }
  // The count field of an item as drawn.
  std::string count_text(int item, int start = layout::kPageUpStart) const;
  // Whether the item's name is drawn marked.
  bool marked(int item, int start = layout::kPageUpStart) const;
  std::vector<std::uint8_t> file() const { return read_file(path_); }

  TempDir dir_;
  std::vector<BaseRecord> bases_;
  std::string path_;
  Rig rig_;
};

}  // namespace kistwart::testing
