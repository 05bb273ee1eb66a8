#include "app/editor/editing_loop.h"

#include <functional>

#include "app/editor/actions.h"
#include "app/editor/input_actions.h"
#include "app/editor/marking.h"
#include "app/editor/status.h"
#include "app/editor/stores_drawing.h"
#include "platform/input_wait.h"
#include "screen/status_line.h"
#include "screen/stores_layout.h"

namespace kistwart {
namespace {

// What ends the input wait besides a press or a key: on the stores screen a motion onto another
// item, which the mark follows; over an overlay, a middle press, which closes it too.
std::function<bool(const Pointer&)> wait_ends(const ProgramState& state) {
  const std::size_t middle_presses = state.platform.mouse.middle_presses();
  return [&state, middle_presses](const Pointer& pointer) {
    if (state.under_overlay) return state.platform.mouse.middle_presses() != middle_presses;
    return layout::on_list(pointer.row) &&
           layout::item_under(pointer.row, pointer.column, state.first_shown) != state.mark;
  };
}

}  // namespace

bool drawing_pass(ProgramState& state, bool repeat) {
  const ActionRequest request{.action = action_at({state.pointer.row, state.pointer.column}, state.pointer.buttons.left),
                              .at_pointer = true,
                              .press = state.presses_taken,
                              .timing = {state.platform.backend().now(), !repeat}};
  if (!carry_out(state, request)) return false;
  draw_stores(state);
  return true;
}

void editing_loop(ProgramState& state) {
  // The first drawing, before any input: the pointer on the mark, item 0.
  if (!state.base.empty_slot()) draw_stores(state);
  for (bool going = true; going;) {
    draw_status_line(state.platform.console(), status_of(state));
    const auto key = wait_for_input(state.platform, state.pointer, wait_ends(state),
                                    [&state](const Pointer&) { return held_button_repeats(state); });
    const std::vector<ActionRequest> requests = requests_for(state, key);
    for (const ActionRequest& request : requests) {
      going = carry_out(state, request);
      if (!going) break;
    }
    if (going && !requests.empty() && !state.under_overlay) draw_stores(state);
  }
  // Leaving: nothing unsaved is written.
  state.file->close();
  state.file.reset();
}

}  // namespace kistwart
