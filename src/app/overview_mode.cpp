#include "app/overview_mode.h"

#include <algorithm>
#include <vector>

#include "app/editing_loop.h"
#include "app/keeping_work.h"
#include "app/names_choice.h"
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
std::vector<OverviewColumn> read_columns(const ProgramState& s) {
  std::vector<OverviewColumn> columns;
  for (int base = 1; base <= kBaseCount; ++base) {
    BaseRecord in_file;
    s.file->read(base, in_file);
    const BaseRecord& shown = base == s.base_number ? s.base : in_file;
    if (shown.empty_slot()) continue;
    OverviewColumn& column = columns.emplace_back();
    column.base_number = base;
    const auto name_end = std::find(shown.name.begin(), shown.name.end(), 0);
    column.name.assign(shown.name.begin(), name_end);
    column.counts = shown.counts;
    for (std::size_t i = 0; i < column.changed.size(); ++i) column.changed[i] = shown.counts[i] != in_file.counts[i];
  }
  return columns;
}

// The stores list shows the item marked, paged to it where it must, and the pointer on its name.
void mark_on_stores_list(ProgramState& s, int item) {
  if (!layout::item_cell(item, s.first_shown)) {
    s.first_shown = item < layout::kItemsShown ? layout::kPageUpStart : layout::kPageDownStart;
  }
  s.mark = item;
  const layout::Cell line = *layout::item_cell(item, s.first_shown);
  s.pointer = PointerState{static_cast<std::int16_t>(line.row),
                           static_cast<std::int16_t>(line.column + layout::kNameOffset), 0, 0};
  s.platform.mouse.move_pointer(s.pointer.row, s.pointer.column);
}

// To the base and item of a cell: at once on the shown base; to another base, as a step does,
// asking first where the shown base has changes.
Outcome jump(ProgramState& s, const Overview& o, Place place) {
  const int base = o.columns[static_cast<std::size_t>(place.base)].base_number;
  if (base != s.base_number) {
    if (!may_drop_changes(s, Leave::kJump, false)) return Outcome::kStays;
    if (!show_base(s, base)) return Outcome::kCloses;
  }
  mark_on_stores_list(s, place.item);
  return Outcome::kJumped;
}

// The page from `start`, the mark on the same row.
void show_page(Overview& o, int start) {
  o.mark.item += start - o.first_item;
  o.first_item = start;
}

// The page before or after the one shown, if there is one.
void turn_page(Overview& o, int by) {
  const auto at = std::find(overview_layout::kPageStarts.begin(), overview_layout::kPageStarts.end(), o.first_item);
  const auto page = std::clamp(static_cast<int>(at - overview_layout::kPageStarts.begin()) + by, 0,
                               static_cast<int>(overview_layout::kPageStarts.size()) - 1);
  show_page(o, overview_layout::kPageStarts[static_cast<std::size_t>(page)]);
}

// The mark onto another item, the page following it.
void mark_item(Overview& o, int item) {
  o.mark.item = std::clamp(item, 0, kItemCount - 1);
  if (!overview_layout::shows(o.first_item, o.mark.item)) o.first_item = overview_layout::page_showing(o.mark.item);
}

Outcome take_key(ProgramState& s, Overview& o, Key key) {
  const auto bound = std::find_if(kOverviewKeys.begin(), kOverviewKeys.end(),
                                  [key](const OverviewKey& k) { return k.key == key; });
  if (bound == kOverviewKeys.end()) return Outcome::kStays;
  const int last_base = static_cast<int>(o.columns.size()) - 1;
  switch (bound->action) {
    case OverviewAction::kUp: mark_item(o, o.mark.item - 1); break;
    case OverviewAction::kDown: mark_item(o, o.mark.item + 1); break;
    case OverviewAction::kLeft: o.mark.base = std::max(o.mark.base - 1, 0); break;
    case OverviewAction::kRight: o.mark.base = std::min(o.mark.base + 1, last_base); break;
    case OverviewAction::kFirst: o.mark.item = o.first_item; break;
    case OverviewAction::kLast: o.mark.item = o.first_item + overview_layout::kRows - 1; break;
    case OverviewAction::kPageUp: turn_page(o, -1); break;
    case OverviewAction::kPageDown: turn_page(o, 1); break;
    case OverviewAction::kJump: return jump(s, o, o.mark);
    case OverviewAction::kClose: return Outcome::kCloses;
    case OverviewAction::kNames: show_next_catalogue(s); break;
  }
  return Outcome::kStays;
}

// A press on a count goes to it; a press elsewhere does nothing. A press acts once: held on, it
// never repeats here.
Outcome take_press(ProgramState& s, const Overview& o) {
  s.platform.mouse.forget_held_buttons();
  const auto place =
      overview_layout::count_at(s.pointer.row, s.pointer.column, o.first_item, static_cast<int>(o.columns.size()));
  return place ? jump(s, o, *place) : Outcome::kStays;
}

// The mark on the stores screen's item and base.
Overview open_overview(const ProgramState& s) {
  Overview o;
  o.columns = read_columns(s);
  const auto shown = std::find_if(o.columns.begin(), o.columns.end(),
                                  [&s](const OverviewColumn& c) { return c.base_number == s.base_number; });
  o.mark = {s.mark, shown == o.columns.end() ? 0 : static_cast<int>(shown - o.columns.begin())};
  o.first_item = overview_layout::page_showing(s.mark);
  return o;
}

}  // namespace

void show_overview(ProgramState& s) {
  Overview o;
  try {
    // The bases as the file at the path holds them now, as a step would read them.
    if (!follow_path(s, s.base_number)) return;
    o = open_overview(s);
  } catch (const RuntimeError& error) {
    // Nothing is lost for an overview that cannot be made: the editing goes on.
    s.note = s.file->name() + " cannot be read now: " + std::string(message(error.code()));
    return;
  }
  TextConsole& console = s.platform.console();
  const TextConsole::Cells under = console.cells();
  const PointerState pointer = s.pointer;
  Outcome outcome = Outcome::kStays;
  while (outcome == Outcome::kStays) {
    draw_overview(console, {o.columns, s.item_names, o.first_item, o.mark, kKeyLine});
    StatusLine status = status_of(s);
    status.help_hint = false;  // the key line tells the overview's keys: F1 is none of them
    draw_status_line(console, status);
    const std::optional<Key> input = wait_for_input(s.platform, s.pointer);
    if (!input) {
      // Only a new press acts: one it forgot may still come back as held.
      if (s.platform.mouse.presses() == s.presses_taken) continue;
      s.presses_taken = s.platform.mouse.presses();
    }
    as_action(s, [&] {
      outcome = input ? take_key(s, o, *input) : take_press(s, o);
      return true;
    });
  }
  console.restore(under);
  s.platform.mouse.forget_held_buttons();
  if (outcome == Outcome::kCloses) {
    // The stores screen as it was left: the pointer where it stood, the mark under it.
    s.pointer = pointer;
    s.platform.mouse.move_pointer(pointer.row, pointer.column);
  }
}

}  // namespace kistwart
