#include "app/editor/overview_control.h"

#include <algorithm>
#include <vector>

#include "app/editor/ask_once.h"
#include "app/editor/bases.h"
#include "app/editor/item_names_shown.h"
#include "app/editor/marking.h"
#include "app/editor/saving.h"
#include "app/editor/status.h"
#include "platform/input_wait.h"
#include "savegame/stores_space.h"
#include "screen/overview.h"
#include "screen/status_line.h"

namespace kistwart {
namespace {

using overview_layout::Place;

enum class OverviewAction { kUp, kDown, kLeft, kRight, kFirst, kLast, kPageUp, kPageDown, kJump, kClose, kNames };

struct OverviewKey {
  Key key;
  OverviewAction action;
};

// The overview's keys, and the line that tells them. Keys bound to nothing do nothing here.
constexpr std::array<OverviewKey, 13> kOverviewKeys = {{
    {Key::code(PcKey::kUp), OverviewAction::kUp},
    {Key::code(PcKey::kDown), OverviewAction::kDown},
    {Key::code(PcKey::kLeft), OverviewAction::kLeft},
    {Key::code(PcKey::kRight), OverviewAction::kRight},
    {Key::code(PcKey::kHome), OverviewAction::kFirst},
    {Key::code(PcKey::kEnd), OverviewAction::kLast},
    {Key::code(PcKey::kPageUp), OverviewAction::kPageUp},
    {Key::code(PcKey::kPageDown), OverviewAction::kPageDown},
    {Key::enter(), OverviewAction::kJump},
    {Key::escape(), OverviewAction::kClose},
    {Key::code(PcKey::kF4), OverviewAction::kClose},
    {Key::character('o'), OverviewAction::kClose},
    {Key::character('n'), OverviewAction::kNames},
}};
constexpr std::string_view kKeyLine =
    " Arrows mark  Enter or click: show that base  Page Up/Down  n names  Escape back";
static_assert(kKeyLine.size() <= TextConsole::kColumns);

// The overview while it is open.
struct Overview {
  std::vector<OverviewColumn> columns;
  int first_item = 0;
  Place mark{};
};

// What an input in the overview comes to.
enum class Outcome { kStays, kCloses, kJumped };

// Every base that is not an empty slot, from the file; the shown base as it is on the screen,
// its counts that differ from the file marked, as SAVE Base would write them.
std::vector<OverviewColumn> read_columns(const ProgramState& state) {
  std::vector<OverviewColumn> columns;
  for (int base = 1; base <= kBaseCount; ++base) {
    BaseRecord in_file;
    state.file->read(base, in_file);
    const BaseRecord& shown = base == state.base_number ? state.base : in_file;
    if (shown.empty_slot()) continue;
    OverviewColumn& column = columns.emplace_back();
    column.base_number = base;
    const auto name_end = std::find(shown.name.begin(), shown.name.end(), 0);
    column.name.assign(shown.name.begin(), name_end);
    column.counts = shown.counts;
    for (std::size_t i = 0; i < column.changed.size(); ++i) column.changed[i] = shown.counts[i] != in_file.counts[i];
    column.capacity = stores_capacity(shown);
  }
  return columns;
}

// To the base and item of a cell: at once on the shown base; to another base, as a step does,
// asking first where the shown base has changes.
Outcome jump(ProgramState& state, const Overview& overview, Place place, const InputTiming& timing) {
  const int base = overview.columns[static_cast<std::size_t>(place.base)].base_number;
  if (base != state.base_number) {
    if (!may_drop_changes(state, Leave::kJump, timing)) return Outcome::kStays;
    if (!show_base(state, base)) return Outcome::kCloses;
  }
  mark_on_stores_list(state, place.item);
  return Outcome::kJumped;
}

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

Outcome take_key(ProgramState& state, Overview& overview, const KeyArrival& arrival) {
  const Key key = arrival.key;
  const auto bound = std::find_if(kOverviewKeys.begin(), kOverviewKeys.end(),
                                  [key](const OverviewKey& k) { return k.key == key; });
  if (bound == kOverviewKeys.end()) return Outcome::kStays;
  const int last_base = static_cast<int>(overview.columns.size()) - 1;
  switch (bound->action) {
    case OverviewAction::kUp: mark_item(overview, overview.mark.item - 1); break;
    case OverviewAction::kDown: mark_item(overview, overview.mark.item + 1); break;
    case OverviewAction::kLeft: overview.mark.base = std::max(overview.mark.base - 1, 0); break;
    case OverviewAction::kRight: overview.mark.base = std::min(overview.mark.base + 1, last_base); break;
    case OverviewAction::kFirst: overview.mark.item = overview.first_item; break;
    case OverviewAction::kLast: overview.mark.item = overview.first_item + overview_layout::kRows - 1; break;
    case OverviewAction::kPageUp: turn_page(overview, -1); break;
    case OverviewAction::kPageDown: turn_page(overview, 1); break;
    case OverviewAction::kJump:
      return jump(state, overview, overview.mark, {arrival.at, arrival.since_same >= kNewKeyPressAfter});
    case OverviewAction::kClose: return Outcome::kCloses;
    case OverviewAction::kNames: show_next_catalogue(state); break;
  }
  return Outcome::kStays;
}

// A press on a count goes to it; a press elsewhere does nothing. A press acts once: held on, it
// never repeats here.
Outcome take_press(ProgramState& state, const Overview& overview) {
  state.platform.mouse.forget_held_buttons();
  const auto place = overview_layout::count_at(state.pointer.row, state.pointer.column, overview.first_item,
                                               static_cast<int>(overview.columns.size()));
  return place ? jump(state, overview, *place, {state.platform.backend().now(), true}) : Outcome::kStays;
}

// The mark on the stores screen's item and base.
Overview open_overview(const ProgramState& state) {
  Overview overview;
  overview.columns = read_columns(state);
  const auto shown =
      std::find_if(overview.columns.begin(), overview.columns.end(),
                   [&state](const OverviewColumn& c) { return c.base_number == state.base_number; });
  overview.mark = {state.mark,
                   shown == overview.columns.end() ? 0 : static_cast<int>(shown - overview.columns.begin())};
  overview.first_item = overview_layout::page_showing(state.mark);
  return overview;
}

}  // namespace

void show_overview(ProgramState& state) {
  Overview overview;
  try {
    // The bases as the file at the path holds them now, as a step would read them.
    if (!follow_path(state, state.base_number)) return;
    overview = open_overview(state);
  } catch (const RuntimeError& error) {
    // Nothing is lost for an overview that cannot be made: the editing goes on.
    state.note = state.file->name() + " cannot be read now: " + std::string(message(error.code()));
    return;
  }
  TextConsole& console = state.platform.console();
  const TextConsole::Cells under = console.cells();
  const Pointer pointer = state.pointer;
  Outcome outcome = Outcome::kStays;
  while (outcome == Outcome::kStays) {
    draw_overview(console,
                  {overview.columns, state.item_names, overview.first_item, overview.mark, kKeyLine});
    StatusLine status = status_of(state);
    status.help_hint = false;  // the key line tells the overview's keys: F1 is none of them
    draw_status_line(console, status);
    const std::optional<KeyArrival> input = wait_for_input(state.platform, state.pointer);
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
  console.restore(under);
  state.platform.mouse.forget_held_buttons();
  if (outcome == Outcome::kCloses) {
    // The stores screen as it was left: the pointer where it stood, the mark under it.
    state.pointer = pointer;
    state.platform.mouse.move_pointer(pointer.row, pointer.column);
  }
}

}  // namespace kistwart
