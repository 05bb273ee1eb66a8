#include "app/editor/actions.h"

#include "app/editor/ask_once.h"
#include "app/editor/bases.h"
#include "app/editor/counts.h"
#include "app/editor/item_names_shown.h"
#include "app/editor/marking.h"
#include "app/editor/overlays.h"
#include "app/editor/overview_control.h"
#include "app/editor/program_state.h"
#include "app/editor/saving.h"
#include "app/editor/stores_drawing.h"
#include "app/editor/typing.h"

namespace kistwart {
namespace {

// What a key acts on from the mark, with the pointer put there first: all but leaving and what
// opens over the stores screen.
bool acts_from_mark(Action action) {
  return action != Action::kQuit && action != Action::kOverview && action != Action::kHelp &&
         action != Action::kChanges;
}

bool act(ProgramState& state, const ActionRequest& request) {
  const Action action = request.action;
  if (action == Action::kEscape) {
    // The loop left, unless that drops changes unasked; typing only is dropped where there is some.
    if (state.typed.empty()) return !may_drop_changes(state, Leave::kEscape, request.timing);
    state.typed.clear();
    return true;
  }
  if (!is_typing(action)) set_typed_value(state);
  // What a save made besides stays said for the save and its held repeats only.
  if (action != Action::kSave && action != Action::kPoint) state.saved_with.clear();
  if (request.at_pointer) {
    follow_pointer(state);
  } else if (acts_from_mark(action)) {
    point_at(state, state.mark);
  }
  // What opens over the stores screen shows beside it the screen as this action left it.
  if (action == Action::kOverview || action == Action::kHelp || action == Action::kChanges) draw_stores(state);
  switch (action) {
    case Action::kMarkUp:
    case Action::kMarkDown:
    case Action::kMarkAcross:
    case Action::kMarkFirst:
    case Action::kMarkLast: point_at(state, moved_mark(state, action)); break;
    case Action::kRaise: change_count(state, state.mark, 1, request.press); break;
    case Action::kLower: change_count(state, state.mark, -1, request.press); break;
    case Action::kType:
    case Action::kSetTyped:
    case Action::kTakeBack: type(state, request); break;
    case Action::kPageUp: show_from(state, layout::kPageUpStart); break;
    case Action::kPageDown: show_from(state, layout::kPageDownStart); break;
    case Action::kNextBase:
      if (may_drop_changes(state, Leave::kNextBase, request.timing)) next_base(state);
      break;
    case Action::kPrevBase:
      if (may_drop_changes(state, Leave::kPrevBase, request.timing)) previous_base(state);
      break;
    case Action::kSave: save_base(state, request.timing); break;
    case Action::kQuit:
      if (!may_drop_changes(state, Leave::kQuit, request.timing)) break;
      state.platform.console().locate(1, 1);  // where QUIT/EXIT leaves the cursor
      return false;
    case Action::kUndo: undo_change(state); break;
    case Action::kRedo: redo_change(state); break;
    case Action::kNames: show_next_catalogue(state); break;
    case Action::kOverview:
      // The overview gives the stores screen's cells back, and the pointer where the mark goes.
      show_overview(state);
      follow_pointer(state);
      break;
    case Action::kHelp: show_help(state); break;
    case Action::kChanges: show_changes(state); break;
    case Action::kClose: close_overlay(state); break;
    case Action::kEscape:
    case Action::kPoint:
    case Action::kFollow: break;
  }
  // The mark is where the key put the pointer, on the list as it is shown now.
  if (!request.at_pointer && acts_from_mark(action)) follow_pointer(state);
  return true;
}

}  // namespace

Action button_action(layout::ButtonAction button) {
  switch (button) {
    case layout::ButtonAction::kPageUp: return Action::kPageUp;
    case layout::ButtonAction::kPageDown: return Action::kPageDown;
    case layout::ButtonAction::kSave: return Action::kSave;
    case layout::ButtonAction::kQuit: return Action::kQuit;
    case layout::ButtonAction::kPrevBase: return Action::kPrevBase;
    case layout::ButtonAction::kNextBase: return Action::kNextBase;
  }
  return Action::kPoint;
}

bool carry_out(ProgramState& state, const ActionRequest& request) {
  if (does_nothing(state, request.action)) return true;
  // A motion onto another item moves the mark and nothing else: no question or note ends with it.
  if (request.action == Action::kFollow) {
    set_typed_value(state);
    follow_pointer(state);
    return true;
  }
  return as_action(state, [&] { return act(state, request); });
}

}  // namespace kistwart
