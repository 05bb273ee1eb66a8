#include "app/editor/keyboard_operation.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "app/editor/editing_loop.h"
#include "app/editor/keeping_work.h"
#include "app/editor/item_names_shown.h"
#include "app/editor/overview_mode.h"
#include "screen/help_overlay.h"

namespace kistwart {
namespace {

// The pointer onto an item's line, where it stood in its own line if it was on the list: the
// mark and the pointer are one.
void point_at(ProgramState& state, int item) {
  const auto line = layout::item_cell(item, state.first_shown);
  if (!line) return;
  PointerState& pointer = state.pointer;
  int offset = layout::kNameOffset;
  if (layout::on_list(pointer.row)) {
    offset = pointer.column -
             (pointer.column >= layout::kListColumns[1] ? layout::kListColumns[1] : layout::kListColumns[0]);
  }
  pointer.row = static_cast<std::int16_t>(line->row);
  pointer.column = static_cast<std::int16_t>(line->column + offset);
  state.platform.mouse.move_pointer(pointer.row, pointer.column);
}

// The item a move of the mark goes to.
int moved_mark(const ProgramState& state, KeyAction action) {
  const int start = state.first_shown;
  const int shown = std::min(layout::kItemsShown, kItemCount - start);
  const int place = state.mark - start;
  switch (action) {
    case KeyAction::kMarkUp: return start + std::max(place - 1, 0);
    case KeyAction::kMarkDown: return start + std::min(place + 1, shown - 1);
    case KeyAction::kMarkAcross: return start + (place + layout::kListRows) % (2 * layout::kListRows);
    case KeyAction::kMarkFirst: return start;
    case KeyAction::kMarkLast: return start + shown - 1;
    default: return state.mark;
  }
}

// The value of typed digits, however many: larger than 255 is 255.
std::int16_t typed_value(std::string_view digits) {
  int value = 0;
  for (char digit : digits) value = std::min(value * 10 + (digit - '0'), 255);
  return static_cast<std::int16_t>(value);
}

// Typing a new value for the marked count.
void type(ProgramState& state, KeyAction action, Key key) {
  switch (action) {
    case KeyAction::kType: state.typed += static_cast<char>(*key.as_character()); break;
    case KeyAction::kTakeBack: state.typed.pop_back(); break;
    case KeyAction::kSetTyped: set_typed_value(state); break;
    default: break;
  }
}

void show_help(ProgramState& state) {
  TextConsole& console = state.platform.console();
  state.under_overlay = console.cells();
  const std::vector<std::string> lines = key_help_lines();
  draw_help_overlay(console, lines);
}

}  // namespace

bool does_nothing(const ProgramState& state, KeyAction action) {
  return (action == KeyAction::kSetTyped || action == KeyAction::kTakeBack) && state.typed.empty();
}

void set_typed_value(ProgramState& state) {
  if (state.typed.empty()) return;
  std::int16_t& count = state.base.counts[static_cast<std::size_t>(state.mark)];
  const std::int16_t before = count;
  count = typed_value(state.typed);
  state.typed.clear();
  count_changed(state, state.mark, before);
}

bool carry_out(ProgramState& state, KeyAction action, Key key) {
  const bool typing_key = action == KeyAction::kType || action == KeyAction::kSetTyped ||
                          action == KeyAction::kTakeBack;
  if (does_nothing(state, action)) return true;
  if (action == KeyAction::kEscape) {
    // The loop left, as ever, unless that drops changes unasked.
    if (state.typed.empty()) return !may_drop_changes(state, Leave::kEscape, false);
    state.typed.clear();
    redraw(state);
    return true;
  }
  // Every other action first sets what was typed, and then acts on the new value.
  if (!typing_key) set_typed_value(state);
  if (action == KeyAction::kQuit) {
    if (!may_drop_changes(state, Leave::kQuit, false)) return true;
    state.platform.console().locate(1, 1);  // where QUIT/EXIT leaves it
    return false;
  }
  if (action == KeyAction::kOverview) {
    // The overview puts the stores screen's cells back, and the pointer on the mark it leaves.
    show_overview(state);
    redraw(state);
    return true;
  }
  if (action == KeyAction::kHelp || action == KeyAction::kChanges) {
    if (action == KeyAction::kHelp) show_help(state);
    if (action == KeyAction::kChanges) show_changes(state);
    return true;
  }
  // A key acts from the mark, where the pointer goes too.
  point_at(state, state.mark);
  switch (action) {
    case KeyAction::kMarkUp:
    case KeyAction::kMarkDown:
    case KeyAction::kMarkAcross:
    case KeyAction::kMarkFirst:
    case KeyAction::kMarkLast: point_at(state, moved_mark(state, action)); break;
    case KeyAction::kRaise:
    case KeyAction::kLower: {
      std::int16_t& count = state.base.counts[static_cast<std::size_t>(state.mark)];
      const std::int16_t before = count;
      count = static_cast<std::int16_t>(std::clamp(count + (action == KeyAction::kRaise ? 1 : -1), 0, 255));
      count_changed(state, state.mark, before);
      break;
    }
    case KeyAction::kType:
    case KeyAction::kSetTyped:
    case KeyAction::kTakeBack: type(state, action, key); break;
    case KeyAction::kPageUp: carry_out(state, layout::ButtonAction::kPageUp); break;
    case KeyAction::kPageDown: carry_out(state, layout::ButtonAction::kPageDown); break;
    case KeyAction::kNextBase: carry_out(state, layout::ButtonAction::kNextBase); break;
    case KeyAction::kPrevBase: carry_out(state, layout::ButtonAction::kPrevBase); break;
    case KeyAction::kSave: carry_out(state, layout::ButtonAction::kSave); break;
    case KeyAction::kUndo: undo_change(state); break;
    case KeyAction::kRedo: redo_change(state); break;
    case KeyAction::kNames: show_next_catalogue(state); break;
    case KeyAction::kQuit:
    case KeyAction::kChanges:
    case KeyAction::kOverview:
    case KeyAction::kHelp:
    case KeyAction::kEscape: break;  // done above
  }
  redraw(state);
  return true;
}

void close_overlay(ProgramState& state) {
  state.platform.console().restore(*state.under_overlay);
  state.under_overlay.reset();
  state.platform.mouse.forget_held_buttons();  // a click held on does not go on to repeat
}

}  // namespace kistwart
