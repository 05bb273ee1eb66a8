#include "app/editor/overview_control.h"

#include <algorithm>
#include <vector>

#include "app/editor/ask_once.h"
#include "app/editor/counts.h"
#include "app/editor/item_names_shown.h"
#include "app/editor/overlays.h"
#include "app/editor/overview_bases.h"
#include "app/editor/overview_keys.h"
#include "app/editor/saving.h"
#include "app/editor/status.h"
#include "app/editor/typing.h"
#include "platform/input_wait.h"
#include "screen/overview.h"
#include "screen/status_line.h"

namespace kistwart {
namespace {

using overview_layout::Place;

// The page from `start`, the mark on the same row.
void show_page(Overview& overview, int start) {
  overview.mark.item += start - overview.first_item;
  overview.first_item = start;
}

// The page before or after the one shown, if there is one.
void turn_page(Overview& overview, int by) {
  const auto at = std::find(overview_layout::kPageStarts.begin(), overview_layout::kPageStarts.end(),
                            overview.first_item);
  const auto page = std::clamp(static_cast<int>(at - overview_layout::kPageStarts.begin()) + by, 0,
                               static_cast<int>(overview_layout::kPageStarts.size()) - 1);
  show_page(overview, overview_layout::kPageStarts[static_cast<std::size_t>(page)]);
}

// The mark onto another item, the page following it.
void mark_item(Overview& overview, int item) {
  overview.mark.item = std::clamp(item, 0, kItemCount - 1);
  if (!overview_layout::shows(overview.first_item, overview.mark.item))
    overview.first_item = overview_layout::page_showing(overview.mark.item);
}

// `<` or `>`: the typed number of units of the marked item (one where none is typed) to the base
// beside the marked one, the mark going with them; where fewer can go, the status line says why.
void move(ProgramState& state, Overview& overview, int by) {
  const int units = overview.typed.empty() ? 1 : typed_value(overview.typed);
  overview.typed.clear();
  const int to_place = overview.mark.base + by;
  if (to_place < 0 || to_place >= static_cast<int>(overview.bases.size())) {
    state.note = by < 0 ? "no base to the left" : "no base to the right";
    return;
  }
  const int item = overview.mark.item, from = marked_base(overview);
  const int to = overview.bases[static_cast<std::size_t>(to_place)];
  const int moved = move_units(state, item, from, to, units);
  overview.mark.base = to_place;
  if (moved == units) return;
  const std::string why = held_base(state, from).counts[static_cast<std::size_t>(item)] <= 0
                              ? "base " + std::to_string(from) + " has none left"
                              : "base " + std::to_string(to) + " holds " + std::to_string(kLargestCount);
  if (state.note.empty() || !state.note_warns) {
    state.note = (moved == 0 ? "nothing moved" : "moved " + std::to_string(moved) + " of " + std::to_string(units)) +
                 ": " + why;
    state.note_warns = false;
  }
}

Outcome take_key(ProgramState& state, Overview& overview, const KeyArrival& arrival) {
  const std::optional<OverviewAction> action = overview_action(arrival.key);
  if (!action) return Outcome::kStays;
  const InputTiming timing{arrival.at, arrival.since_same >= kNewKeyPressAfter};
  const int base = marked_base(overview), item = overview.mark.item;
  // Escape drops what is typed, where something is; every other action but the typing keys and
  // a move first sets it, as on the stores screen.
  if (*action == OverviewAction::kClose && arrival.key == Key::escape() && !overview.typed.empty()) {
    overview.typed.clear();
    return Outcome::kStays;
  }
  const bool typing = *action == OverviewAction::kType || *action == OverviewAction::kTakeBack ||
                      *action == OverviewAction::kMoveLeft || *action == OverviewAction::kMoveRight;
  if (!typing && !overview.typed.empty()) {
    set_base_count(state, base, item, typed_value(overview.typed));
    overview.typed.clear();
    if (*action == OverviewAction::kEnter) return Outcome::kStays;
  }
  const int last_place = static_cast<int>(overview.bases.size()) - 1;
  switch (*action) {
    case OverviewAction::kUp: mark_item(overview, item - 1); break;
    case OverviewAction::kDown: mark_item(overview, item + 1); break;
    case OverviewAction::kLeft: overview.mark.base = std::max(overview.mark.base - 1, 0); break;
    case OverviewAction::kRight: overview.mark.base = std::min(overview.mark.base + 1, last_place); break;
    case OverviewAction::kFirst: overview.mark.item = overview.first_item; break;
    case OverviewAction::kLast: overview.mark.item = overview.first_item + overview_layout::kRows - 1; break;
    case OverviewAction::kPageUp: turn_page(overview, -1); break;
    case OverviewAction::kPageDown: turn_page(overview, 1); break;
    case OverviewAction::kRaise: change_base_count(state, base, item, 1); break;
    case OverviewAction::kLower: change_base_count(state, base, item, -1); break;
    case OverviewAction::kType: overview.typed += static_cast<char>(*arrival.key.as_character()); break;
    case OverviewAction::kTakeBack:
      if (!overview.typed.empty()) overview.typed.pop_back();
      break;
    case OverviewAction::kMoveLeft: move(state, overview, -1); break;
    case OverviewAction::kMoveRight: move(state, overview, 1); break;
    case OverviewAction::kEnter: return jump(state, overview, timing);
    case OverviewAction::kSave: save_bases(state, timing); break;
    case OverviewAction::kUndo: undo_change(state); break;
    case OverviewAction::kRedo: redo_change(state); break;
    case OverviewAction::kClose: {
      const std::string_view words = arrival.key == Key::escape() ? "Escape"
                                     : arrival.key == Key::code(PcKey::kF4) ? "F4"
                                                                            : "o";
      return may_drop_others(state, state.base_number, false, words, timing) ? Outcome::kCloses : Outcome::kStays;
    }
    case OverviewAction::kNames: show_next_catalogue(state); break;
    case OverviewAction::kChanges: show_changes_of_bases(state); break;
  }
  return Outcome::kStays;
}

// A press on a count marks it; on the count marked already, it shows that base as Enter does. A
// press elsewhere does nothing. A press acts once: held on, it never repeats here.
Outcome take_press(ProgramState& state, Overview& overview) {
  state.platform.mouse.forget_held_buttons();
  const auto place = overview_layout::count_at(state.pointer.row, state.pointer.column, overview.first_item,
                                               static_cast<int>(overview.bases.size()));
  if (!place) return Outcome::kStays;
  if (!overview.typed.empty()) {
    set_base_count(state, marked_base(overview), overview.mark.item, typed_value(overview.typed));
    overview.typed.clear();
  }
  if (*place != overview.mark) {
    overview.mark = *place;
    return Outcome::kStays;
  }
  return jump(state, overview, {state.platform.backend().now(), true});
}

}  // namespace

void show_overview(ProgramState& state) {
  Overview overview;
  try {
    // The bases as the file at the path holds them now, as a step would read them.
    if (!open_overview(state, overview)) return;
  } catch (const RuntimeError& error) {
    // Nothing is lost for an overview that cannot be made: the editing goes on.
    state.other_bases.clear();
    state.note = state.file->name() + " cannot be read now: " + std::string(message(error.code()));
    return;
  }
  TextConsole& console = state.platform.console();
  const TextConsole::Cells under = console.cells();
  const Pointer pointer = state.pointer;
  const std::string keys = overview_key_line();
  Outcome outcome = Outcome::kStays;
  while (outcome == Outcome::kStays) {
    const std::vector<OverviewColumn> columns = columns_of(state, overview);
    draw_overview(console, {columns, state.item_names, overview.first_item, overview.mark, keys, overview.typed});
    StatusLine status = status_of(state);
    status.help_hint = false;  // the key line tells the overview's keys: F1 is none of them
    draw_status_line(console, status);
    // Only a new press acts here: a held one repeats nothing.
    const std::optional<KeyArrival> input =
        wait_for_input(state.platform, state.pointer, {}, [](const Pointer&) { return false; });
    if (!input) {
      // Only a new press acts: one it forgot may still come back as held.
      if (state.platform.mouse.presses() == state.presses_taken) continue;
      state.presses_taken = state.platform.mouse.presses();
    }
    as_action(state, [&] {
      outcome = input ? take_key(state, overview, *input) : take_press(state, overview);
      return true;
    });
  }
  close_overview(state);
  console.restore(under);
  state.platform.mouse.forget_held_buttons();
  if (outcome == Outcome::kCloses) {
    // The stores screen as it was left: the pointer where it stood, the mark under it.
    state.pointer = pointer;
    state.platform.mouse.move_pointer(pointer.row, pointer.column);
  }
}

}  // namespace kistwart
