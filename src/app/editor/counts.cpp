#include "app/editor/counts.h"

#include <algorithm>
#include <string>
#include <string_view>

#include "app/editor/program_state.h"
#include "savegame/stores_space.h"
#include "screen/stores_layout.h"
#include "screen/stores_view.h"

namespace kistwart {
namespace {

std::int16_t& count_of(ProgramState& state, int item) { return state.base.counts[static_cast<std::size_t>(item)]; }

// A change that takes the base over its stores capacity is told once, on the status line: the
// game would refuse what is bought or sent there.
void tell_if_taken_over(ProgramState& state, StoresSpace before) {
  const StoresSpace after = stores_space(state.base);
  if (!taken_over(before, after)) return;
  state.note = "base " + std::to_string(state.base_number) + " " + over_capacity_text(after);
  state.note_warns = true;
}

// The count of `item` becomes `value`, kept within range; a change to undo, one with the earlier
// changes of the same `press`.
void record_count(ProgramState& state, int item, int value, std::size_t press) {
  const StoresSpace space = stores_space(state.base);
  std::int16_t& count = count_of(state, item);
  const std::int16_t before = count;
  count = clamped_count(value);
  state.history.record(item, before, count, press);
  tell_if_taken_over(state, space);
}

// "undone: Lasergewehr 12 -> 8": the item, then its count from and to.
std::string change_note(const ProgramState& state, std::string_view what, int item, int from, int to) {
  return std::string(what) + ": " + plain_item_name(state.item_names, item) + " " + std::to_string(from) +
         " -> " + std::to_string(to);
}

}  // namespace

void change_count(ProgramState& state, int item, int by, std::size_t press) {
  record_count(state, item, count_of(state, item) + by, press);
}

void set_count(ProgramState& state, int item, int value) { record_count(state, item, value, 0); }

void keep_shown_counts_in_range(ProgramState& state) {
  const int last = std::min(state.first_shown + layout::kItemsShown, kItemCount);
  for (int item = state.first_shown; item < last; ++item) count_of(state, item) = clamped_count(count_of(state, item));
}

void undo_change(ProgramState& state) {
  const auto change = state.history.undo();
  if (!change) {
    state.note = "nothing to undo";
    return;
  }
  const StoresSpace space = stores_space(state.base);
  count_of(state, change->item) = change->before;
  state.note = change_note(state, "undone", change->item, change->after, change->before);
  tell_if_taken_over(state, space);
}

void redo_change(ProgramState& state) {
  const auto change = state.history.redo();
  if (!change) {
    state.note = "nothing to redo";
    return;
  }
  const StoresSpace space = stores_space(state.base);
  count_of(state, change->item) = change->after;
  state.note = change_note(state, "redone", change->item, change->before, change->after);
  tell_if_taken_over(state, space);
}

}  // namespace kistwart
