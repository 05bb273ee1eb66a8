#include "app/editor/editing_loop.h"

#include "app/editor/keeping_work.h"
#include "app/editor/key_map.h"
#include "app/editor/keyboard_operation.h"
#include "screen/status_line.h"
#include "screen/stores_header.h"
#include "screen/stores_view.h"

namespace kistwart {
namespace {

void read_base(ProgramState& state) {
  state.file->read(state.base_number, state.base);
  state.stored.read(state.base);
  state.saved_with.clear();
  state.history.clear();
}

void previous_base(ProgramState& state) {
  const int to = state.base_number == 1 ? 1 : state.base_number - 1;
  if (!follow_path(state, to)) return;
  state.base_number = to;
  read_base(state);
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
}

// The list shows other items: the mark keeps its place on the screen.
void show_from(ProgramState& state, int start) {
  state.mark += start - state.first_shown;
  state.first_shown = start;
}

// The header and the list; the item marked, and what is being typed for it.
void draw_stores(ProgramState& state) {
  draw_header(state.platform.console(), state.base, state.base_number);
  StoresScreen screen{state.platform.console(), state.platform.mouse, state.pointer, state.base,
                      state.item_names};
  const auto counts = state.base.counts;
  if (const auto item = draw_stores_list(screen, state.mark, state.first_shown)) {
    count_changed(state, *item, counts[static_cast<std::size_t>(*item)], state.presses_taken);
  }
  if (!state.typed.empty()) show_typed(state.platform.console(), state.mark, state.first_shown, state.typed);
}

// Where a held button's repeats may act: on the button row the button's whole hit range, elsewhere
// the very cell of its press.
bool same_target(layout::Cell press, layout::Cell now) {
  const auto button = layout::button_at(press.row, press.column);
  return button ? button == layout::button_at(now.row, now.column) : press == now;
}

// A button that ended the wait: a new press acts, and so does a repeat where the press was made.
// A repeat anywhere else ends the hold. False when it leaves.
bool take_button(ProgramState& state) {
  const layout::Cell at{state.pointer.row, state.pointer.column};
  const bool new_press = state.platform.mouse.presses() != state.presses_taken;
  state.presses_taken = state.platform.mouse.presses();
  if (new_press) state.press_cell = at;
  if (!new_press && !same_target(state.press_cell, at)) {
    state.platform.mouse.forget_held_buttons();
    return true;
  }
  // Below the buttons there is nothing to act on.
  if (at.row > layout::kButtonRow) return true;
  return as_action(state, [&] {
    set_typed_value(state);
    return drawing_pass(state, !new_press);
  });
}

// What the input that ended a wait does: a key, or none for a mouse button or a motion that moves
// the mark. False when it leaves.
bool take_input(ProgramState& state, std::optional<Key> input) {
  // An empty slot draws nothing, and no button works on it: only Escape leaves.
  if (state.base.empty_slot()) return input != Key::escape();
  if (state.under_overlay) {
    close_overlay(state);
    return true;
  }
  const bool button = state.pointer.left == -1 || state.pointer.right == -1;
  if (!input && button) return take_button(state);
  // The mouse may have moved onto another item since the last drawing: that is a move of the mark.
  if (layout::on_list(state.pointer.row) &&
      layout::item_under(state.pointer.row, state.pointer.column, state.first_shown) != state.mark) {
    set_typed_value(state);
    redraw(state);
  }
  if (!input) return true;
  if (const auto action = key_action(*input)) {
    if (does_nothing(state, *action)) return true;
    return as_action(state, [&] { return carry_out(state, *action, *input); });
  }
  // Keys bound to nothing do as ever: one with a character makes a pass at the pointer.
  if (!input->as_character()) return true;
  return as_action(state, [&] {
    set_typed_value(state);
    return drawing_pass(state);
  });
}

// What ends the input wait besides a press or a key: on the stores screen a motion onto another
// item, which the mark follows; over an overlay, a middle press, which closes it too.
std::function<bool(const PointerState&)> wait_ends(const ProgramState& state) {
  const std::size_t middle_presses = state.platform.mouse.middle_presses();
  return [&state, middle_presses](const PointerState& pointer) {
    if (state.under_overlay) return state.platform.mouse.middle_presses() != middle_presses;
    return layout::on_list(pointer.row) &&
           layout::item_under(pointer.row, pointer.column, state.first_shown) != state.mark;
  };
}

}  // namespace

StatusLine status_of(const ProgramState& state) {
  if (state.asked) return question_line(state);
  StatusLine line = stores_status(state.file->name(), state.base_number, state.base, state.stored, state.note,
                                  state.saved_with);
  line.warning = state.note_warns;
  return line;
}

void redraw(ProgramState& state) {
  state.platform.console().locate(1, 1);
  state.item_under_pointer = layout::item_under(state.pointer.row, state.pointer.column, state.first_shown);
  if (layout::on_list(state.pointer.row)) state.mark = state.item_under_pointer;
  draw_stores(state);
}

bool carry_out(ProgramState& state, layout::ButtonAction action, bool repeat) {
  switch (action) {
    case layout::ButtonAction::kPageUp: show_from(state, layout::kPageUpStart); break;
    case layout::ButtonAction::kPageDown: show_from(state, layout::kPageDownStart); break;
    case layout::ButtonAction::kSave: save_base(state, repeat); break;
    case layout::ButtonAction::kQuit: return !may_drop_changes(state, Leave::kQuit, repeat);
    case layout::ButtonAction::kPrevBase:
      if (may_drop_changes(state, Leave::kPrevBase, repeat)) previous_base(state);
      break;
    case layout::ButtonAction::kNextBase:
      if (may_drop_changes(state, Leave::kNextBase, repeat)) next_base(state);
      break;
  }
  return true;
}

bool drawing_pass(ProgramState& state, bool repeat) {
  state.platform.console().locate(1, 1);
  const PointerState& pointer = state.pointer;
  state.item_under_pointer = layout::item_under(pointer.row, pointer.column, state.first_shown);
  if (layout::on_list(pointer.row)) state.mark = state.item_under_pointer;

  if (auto action = layout::button_at(pointer.row, pointer.column)) {
    if (!carry_out(state, *action, repeat)) return false;
  }
  draw_stores(state);
  return true;
}

bool show_base(ProgramState& state, int base_number) {
  if (!follow_path(state, base_number)) return false;
  state.base_number = base_number;
  read_base(state);
  return true;
}

void editing_loop(ProgramState& state) {
  // The first pass, with the pointer state all zero.
  bool going = state.base.empty_slot() || drawing_pass(state);
  while (going) {
    draw_status_line(state.platform.console(), status_of(state));
    going = take_input(state, wait_for_input(state.platform, state.pointer, wait_ends(state)));
  }
  // Leaving: nothing unsaved is written.
  state.file->close();
  state.file.reset();
}

}  // namespace kistwart
