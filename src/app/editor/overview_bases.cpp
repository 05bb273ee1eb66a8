#include "app/editor/overview_bases.h"

#include <algorithm>

#include "app/editor/ask_once.h"
#include "app/editor/bases.h"
#include "app/editor/counts.h"
#include "app/editor/marking.h"
#include "app/editor/saving.h"
#include "savegame/stores_space.h"

namespace kistwart {

std::vector<OverviewColumn> columns_of(ProgramState& state, const Overview& overview) {
  std::vector<OverviewColumn> columns;
  for (const int base : overview.bases) {
    const BaseRecord& shown = held_base(state, base);
    const BaseRecord read = file_record(state, base);
    OverviewColumn& column = columns.emplace_back();
    column.base_number = base;
    const auto name_end = std::find(shown.name.begin(), shown.name.end(), 0);
    column.name.assign(shown.name.begin(), name_end);
    column.counts = shown.counts;
    column.in_file = read.counts;
    for (std::size_t i = 0; i < column.changed.size(); ++i) column.changed[i] = shown.counts[i] != read.counts[i];
    column.capacity = stores_capacity(shown);
  }
  return columns;
}

bool may_drop_others(ProgramState& state, int kept, bool jump, std::string_view words, const InputTiming& timing) {
  if (state.options.no_ask || changed_bases(state, kept).empty()) return true;
  const OverviewDrop question{kept, jump, std::string(words)};
  if (again(state, question, timing)) return true;
  ask(state, question);
  return false;
}

Outcome jump(ProgramState& state, const Overview& overview, const InputTiming& timing) {
  const int base = marked_base(overview);
  if (!may_drop_others(state, base, true, "jump", timing)) return Outcome::kStays;
  if (base != state.base_number) {
    const ProgramState::OtherBase target = state.other_bases.at(base);
    if (target.shown.counts == target.read.counts) {
      // Nothing to carry over: read as a step reads it, from the file at the path now.
      if (!show_base(state, base)) return Outcome::kCloses;
    } else {
      for (const int other : overview.bases) {
        if (other != base) state.history.forget_base(other);
      }
      state.base_number = base;
      state.base = target.shown;
      state.stored.read(target.read);
      state.saved_with.clear();
    }
  }
  mark_on_stores_list(state, overview.mark.item);
  return Outcome::kJumped;
}

bool open_overview(ProgramState& state, Overview& overview) {
  if (!follow_path(state, state.base_number)) return false;
  state.other_bases.clear();
  for (int base = 1; base <= kBaseCount; ++base) {
    if (base == state.base_number) {
      if (!state.base.empty_slot()) overview.bases.push_back(base);
      continue;
    }
    BaseRecord in_file;
    state.file->read(base, in_file);
    if (in_file.empty_slot()) continue;
    state.other_bases[base] = {in_file, in_file};
    overview.bases.push_back(base);
  }
  const auto shown = std::find(overview.bases.begin(), overview.bases.end(), state.base_number);
  overview.mark = {state.mark, shown == overview.bases.end() ? 0 : static_cast<int>(shown - overview.bases.begin())};
  overview.first_item = overview_layout::page_showing(state.mark);
  return true;
}

void close_overview(ProgramState& state) {
  for (const auto& [base, other] : state.other_bases) state.history.forget_base(base);
  state.other_bases.clear();
}

}  // namespace kistwart
