#include "app/editor/stores_drawing.h"

#include "app/editor/counts.h"
#include "screen/stores_header.h"
#include "screen/stores_view.h"

namespace kistwart {

void draw_stores(ProgramState& state) {
  TextConsole& console = state.platform.console();
  console.locate(1, 1);
  draw_header(console, state.base, state.base_number);
  StoresScreen screen{console, state.platform.mouse, state.base, state.item_names};
  draw_stores_list(screen, state.mark, state.first_shown);
  keep_shown_counts_in_range(state);
  if (!state.typed.empty()) show_typed(console, state.mark, state.first_shown, state.typed);
}

}  // namespace kistwart
