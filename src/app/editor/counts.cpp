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

std::int16_t& count_of(BaseRecord& base, int item) { return base.counts[static_cast<std::size_t>(item)]; }

// A change that takes a base over its stores capacity is told once, on the status line: the game
// would refuse what is bought or sent there.
void tell_if_taken_over(ProgramState& state, int base_number, StoresSpace before) {
  const StoresSpace after = stores_space(held_base(state, base_number));
  if (!taken_over(before, after)) return;
  state.note = "base " + std::to_string(base_number) + " " + over_capacity_text(after);
  state.note_warns = true;
}

// The count of `item` becomes `value`, kept within range: what changed.
CountChange put_count(ProgramState& state, int base_number, int item, int value) {
  BaseRecord& base = held_base(state, base_number);
  const StoresSpace space = stores_space(base);
  std::int16_t& count = count_of(base, item);
  const CountChange change{base_number, item, count, clamped_count(value)};
  count = change.after;
  tell_if_taken_over(state, base_number, space);
  return change;
}

// "undone: Lasergewehr 12 -> 8": the item, then its count from and to; of a base not shown, or of
// a move, with the base after each.
std::string change_note(const ProgramState& state, std::string_view what, const ChangeHistory::Step& step,
                        bool undone) {
  std::string note = std::string(what) + ": " + plain_item_name(state.item_names, step.front().item) + " ";
  for (std::size_t i = 0; i < step.size(); ++i) {
    const CountChange& c = step[i];
    if (i > 0) note += ", ";
    note += std::to_string(undone ? c.after : c.before) + " -> " + std::to_string(undone ? c.before : c.after);
    if (step.size() > 1 || c.base != state.base_number) note += " (base " + std::to_string(c.base) + ")";
  }
  return note;
}

// Counts put back as a step of the history says, told on the status line.
void put_back(ProgramState& state, const std::optional<ChangeHistory::Step>& step, bool undone) {
  if (!step) {
    state.note = undone ? "nothing to undo" : "nothing to redo";
    return;
  }
  state.note = change_note(state, undone ? "undone" : "redone", *step, undone);
  for (const CountChange& c : *step) {
    const StoresSpace space = stores_space(held_base(state, c.base));
    count_of(held_base(state, c.base), c.item) = undone ? c.before : c.after;
    tell_if_taken_over(state, c.base, space);
  }
}

}  // namespace

BaseRecord& held_base(ProgramState& state, int base_number) {
  if (base_number == state.base_number) return state.base;
  return state.other_bases.at(base_number).shown;
}

BaseRecord file_record(const ProgramState& state, int base_number) {
  if (base_number == state.base_number) return state.stored.record();
  return state.other_bases.at(base_number).read;
}

std::vector<int> changed_bases(const ProgramState& state, int kept) {
  std::vector<int> changed;
  for (int base = 1; base <= kBaseCount; ++base) {
    if (base == kept) continue;
    if (base == state.base_number) {
      if (state.stored.differs(state.base)) changed.push_back(base);
    } else if (const auto other = state.other_bases.find(base); other != state.other_bases.end()) {
      if (other->second.shown.counts != other->second.read.counts) changed.push_back(base);
    }
  }
  return changed;
}

void change_count(ProgramState& state, int item, int by, std::size_t press) {
  const int base = state.base_number;
  state.history.record(put_count(state, base, item, count_of(state.base, item) + by), press);
}

void set_count(ProgramState& state, int item, int value) { set_base_count(state, state.base_number, item, value); }

void change_base_count(ProgramState& state, int base_number, int item, int by) {
  const int now = count_of(held_base(state, base_number), item);
  state.history.record(put_count(state, base_number, item, now + by));
}

void set_base_count(ProgramState& state, int base_number, int item, int value) {
  state.history.record(put_count(state, base_number, item, value));
}

int move_units(ProgramState& state, int item, int from, int to, int units) {
  const int held = std::max(0, static_cast<int>(count_of(held_base(state, from), item)));
  const int room = std::max(0, kLargestCount - count_of(held_base(state, to), item));
  const int moved = std::clamp(units, 0, std::min(held, room));
  if (moved == 0) return 0;
  state.history.record(put_count(state, from, item, held - moved));
  state.history.record_with_last(put_count(state, to, item, count_of(held_base(state, to), item) + moved));
  return moved;
}

void keep_shown_counts_in_range(ProgramState& state) {
  const int last = std::min(state.first_shown + layout::kItemsShown, kItemCount);
  for (int item = state.first_shown; item < last; ++item)
    count_of(state.base, item) = clamped_count(count_of(state.base, item));
}

void undo_change(ProgramState& state) { put_back(state, state.history.undo(), true); }

void redo_change(ProgramState& state) { put_back(state, state.history.redo(), false); }

}  // namespace kistwart
