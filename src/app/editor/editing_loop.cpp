#include "app/editor/editing_loop.h"

#include <functional>

#include "app/editor/actions.h"
#include "app/editor/counts.h"
#include "app/editor/input_actions.h"
#include "app/editor/marking.h"
#include "app/editor/status.h"
#include "platform/input_wait.h"
#include "screen/status_line.h"
#include "screen/stores_view.h"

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

void draw_stores(ProgramState& state) {
  TextConsole& console = state.platform.console();
  console.locate(1, 1);
  draw_header(console, state.base, state.base_number);
  StoresScreen screen{console, state.platform.mouse, state.base, state.item_names};
  draw_stores_list(screen, state.mark, state.first_shown);
  keep_shown_counts_in_range(state);
  if (!state.typed.empty()) show_typed(console, state.mark, state.first_shown, state.typed);
}

bool drawing_pass(ProgramState& state, bool repeat) {
  const ActionRequest request{.action = action_at({state.pointer.row, state.pointer.column}, state.pointer.buttons.left),
                              .at_pointer = true,
                              .repeat = repeat,
                              .press = state.presses_taken};
  if (!carry_out(state, request)) return false;
  draw_stores(state);
  return true;
}

void editing_loop(ProgramState& state) {
  // The first drawing, before any input: the pointer on the mark, item 0.
  if (!state.base.empty_slot()) draw_stores(state);
  for (bool going = true; going;) {
    draw_status_line(state.platform.console(), status_of(state));
    const auto key = wait_for_input(state.platform, state.pointer, wait_ends(state));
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
