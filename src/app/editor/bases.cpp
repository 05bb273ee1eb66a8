#include "app/editor/bases.h"

#include <string>

#include "app/editor/program_state.h"
#include "app/editor/saving.h"

namespace kistwart {
namespace {

void read_base(ProgramState& state) {
  state.file->read(state.base_number, state.base);
  state.stored.read(state.base);
  state.saved_with.clear();
  state.history.clear();
}

}  // namespace

void previous_base(ProgramState& state) {
  const int before = state.base_number;
  const int to = before == 1 ? 1 : before - 1;
  if (!follow_path(state, to)) return;
  state.base_number = to;
  read_base(state);
  // It stays, read again: say why nothing else happened.
  if (before == 1 && state.note.empty()) state.note = "base 1 is the first";
}

void next_base(ProgramState& state) {
  const int before = state.base_number;
  const int to = state.base_number == kBaseCount ? kBaseCount : state.base_number + 1;
  if (!follow_path(state, to)) return;
  state.base_number = to;
  read_base(state);
  // Never onto an empty slot: the current base is read again instead.
  if (state.base.empty_slot()) {
    state.base_number = before;
    read_base(state);
  }
  if (state.base_number == before && state.note.empty()) state.note = "no base after " + std::to_string(before);
}

bool show_base(ProgramState& state, int base_number) {
  if (!follow_path(state, base_number)) return false;
  state.base_number = base_number;
  read_base(state);
  return true;
}

}  // namespace kistwart
