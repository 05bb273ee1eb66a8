#include "app/editor/marking.h"

#include <algorithm>

#include "app/editor/program_state.h"
#include "screen/stores_layout.h"

namespace kistwart {
namespace {

void move_pointer(ProgramState& state, int row, int column) {
  state.pointer.row = static_cast<std::int16_t>(row);
  state.pointer.column = static_cast<std::int16_t>(column);
  state.platform.mouse.move_pointer(row, column);
}

}  // namespace

void follow_pointer(ProgramState& state) {
  const Pointer& pointer = state.pointer;
  state.item_under_pointer = layout::item_under(pointer.row, pointer.column, state.first_shown);
  if (layout::on_list(pointer.row)) state.mark = state.item_under_pointer;
}

bool pointer_left_mark(const ProgramState& state) {
  const Pointer& pointer = state.pointer;
  return layout::on_list(pointer.row) &&
         layout::item_under(pointer.row, pointer.column, state.first_shown) != state.mark;
}

void point_at(ProgramState& state, int item) {
  const auto line = layout::item_cell(item, state.first_shown);
  if (!line) return;
  const Pointer& pointer = state.pointer;
  int offset = layout::kNameOffset;
  if (layout::on_list(pointer.row)) {
    offset = pointer.column -
             (pointer.column >= layout::kListColumns[1] ? layout::kListColumns[1] : layout::kListColumns[0]);
  }
  move_pointer(state, line->row, line->column + offset);
}

int moved_mark(const ProgramState& state, Action action) {
  const int start = state.first_shown;
  const int shown = std::min(layout::kItemsShown, kItemCount - start);
  const int place = state.mark - start;
  switch (action) {
    case Action::kMarkUp: return start + std::max(place - 1, 0);
    case Action::kMarkDown: return start + std::min(place + 1, shown - 1);
    case Action::kMarkAcross: return start + (place + layout::kListRows) % (2 * layout::kListRows);
    case Action::kMarkFirst: return start;
    case Action::kMarkLast: return start + shown - 1;
    default: return state.mark;
  }
}

void show_from(ProgramState& state, int start) {
  state.mark += start - state.first_shown;
  state.first_shown = start;
}

void mark_on_stores_list(ProgramState& state, int item) {
  if (!layout::item_cell(item, state.first_shown)) {
    state.first_shown = item < layout::kItemsShown ? layout::kPageUpStart : layout::kPageDownStart;
  }
  state.mark = item;
  const layout::Cell line = *layout::item_cell(item, state.first_shown);
  state.pointer.buttons = {};
  move_pointer(state, line.row, line.column + layout::kNameOffset);
}

}  // namespace kistwart
