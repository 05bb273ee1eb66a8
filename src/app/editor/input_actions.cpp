#include "app/editor/input_actions.h"

#include "app/editor/actions.h"
#include "app/editor/ask_once.h"
#include "app/editor/key_map.h"
#include "app/editor/marking.h"
#include "app/editor/program_state.h"
#include "app/editor/typing.h"

namespace kistwart {
namespace {

// Where a held button's repeats may act: on the button row the button's whole hit range, elsewhere
// the very cell of its press.
bool same_target(layout::Cell press, layout::Cell now) {
  const auto button = layout::button_at(press.row, press.column);
  return button ? button == layout::button_at(now.row, now.column) : press == now;
}

layout::Cell pointer_cell(const ProgramState& state) { return {state.pointer.row, state.pointer.column}; }

// A button that ended the wait: a new press acts, and so does a repeat where the press was made.
// A repeat anywhere else ends the hold.
std::optional<ActionRequest> press_request(ProgramState& state) {
  const layout::Cell at = pointer_cell(state);
  const bool new_press = state.platform.mouse.presses() != state.presses_taken;
  state.presses_taken = state.platform.mouse.presses();
  if (new_press) {
    state.press_cell = at;
    state.press_left = state.pointer.buttons.left;
  }
  if (!new_press && !same_target(state.press_cell, at)) {
    state.platform.mouse.forget_held_buttons();
    return std::nullopt;
  }
  // Below the buttons there is nothing to act on.
  if (at.row > layout::kButtonRow) return std::nullopt;
  return ActionRequest{.action = action_at(at, state.pointer.buttons.left),
                       .at_pointer = true,
                       .press = state.presses_taken,
                       .timing = {state.platform.backend().now(), new_press}};
}

// A key's timing: a new press after a pause in that key's arrivals.
InputTiming timing_of(const KeyArrival& arrival) {
  return {arrival.at, arrival.since_same >= kNewKeyPressAfter};
}

std::optional<ActionRequest> key_request(const ProgramState& state, const KeyArrival& arrival) {
  const Key key = arrival.key;
  if (const auto action = key_action(key)) {
    if (does_nothing(state, *action)) return std::nullopt;
    return ActionRequest{.action = *action, .key = key, .timing = timing_of(arrival)};
  }
  // A key bound to nothing that types a character acts as a press at the pointer does, so that
  // any key works a button under the pointer; no arrow acts for it: no mouse button is down.
  if (!key.as_character()) return std::nullopt;
  return ActionRequest{
      .action = action_at(pointer_cell(state), false), .at_pointer = true, .key = key, .timing = timing_of(arrival)};
}

}  // namespace

Action action_at(layout::Cell cell, bool left) {
  if (const auto button = layout::button_at(cell.row, cell.column)) return button_action(*button);
  if (left && layout::on_list(cell.row)) {
    if (layout::on_lower_arrow(cell.column)) return Action::kLower;
    if (layout::on_raise_arrow(cell.column)) return Action::kRaise;
  }
  return Action::kPoint;
}

bool held_button_repeats(const ProgramState& state) {
  return !state.under_overlay && state.press_cell.row <= layout::kButtonRow &&
         action_at(state.press_cell, state.press_left) != Action::kPoint;
}

std::vector<ActionRequest> requests_for(ProgramState& state, const std::optional<KeyArrival>& key) {
  // An empty slot draws nothing, and no button works on it: only Escape leaves.
  if (state.base.empty_slot()) {
    if (key && key->key == Key::escape()) return {{.action = Action::kEscape, .key = key->key, .timing = timing_of(*key)}};
    return {};
  }
  if (state.under_overlay) return {{.action = Action::kClose, .timing = {}}};
  if (!key && state.pointer.buttons.any()) {
    if (auto request = press_request(state)) return {*request};
    return {};
  }
  std::vector<ActionRequest> requests;
  // The mouse may have moved onto another item since the last drawing: that is a move of the mark.
  if (pointer_left_mark(state)) requests.push_back({.action = Action::kFollow, .timing = {}});
  if (key) {
    if (auto request = key_request(state, *key)) requests.push_back(*request);
  }
  return requests;
}

}  // namespace kistwart
