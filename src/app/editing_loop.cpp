#include "app/editing_loop.h"

#include "app/key_map.h"
#include "app/keyboard_operation.h"
#include "screen/status_line.h"
#include "screen/stores_view.h"

namespace kistwart {
namespace {

void read_base(ProgramState& s) {
  s.file->read(s.base_number, s.base);
  s.stored.read(s.base);
}

void previous_base(ProgramState& s) {
  s.base_number = s.base_number - 1;
  if (s.base_number == 0) s.base_number = 1;
  read_base(s);
}

void next_base(ProgramState& s) {
  const int before = s.base_number;
  s.base_number = s.base_number + 1;
  if (s.base_number > kBaseCount) s.base_number = kBaseCount;
  read_base(s);
  // Never onto an empty slot: the current base is read again instead.
  if (s.base.empty_slot()) {
    s.base_number = before;
    read_base(s);
  }
}

// The header and the list; the item marked, and what is being typed for it.
void draw_stores(ProgramState& s) {
  draw_header(s.platform.console(), s.base, s.base_number);
  StoresScreen screen{s.platform.console(), s.platform.mouse, s.pointer, s.base, s.item_names};
  draw_stores_list(screen, s.item_under_pointer, s.first_shown);
  const int start = s.first_shown;
  const bool marks = s.pointer.row <= layout::kLastListRow && layout::item_cell(s.item_under_pointer, start);
  s.mark = marks ? std::optional<int>(s.item_under_pointer) : std::nullopt;
  if (s.mark && !s.typed.empty()) show_typed(s.platform.console(), *s.mark, start, s.typed);
}

// What the input that ended a wait does: a key, or none for a mouse button. False when it leaves.
bool take_input(ProgramState& s, std::optional<Key> input) {
  // An empty slot draws nothing, and no button works on it: only Escape leaves.
  if (s.base.empty_slot()) return input != Key::escape();
  if (s.under_help) {
    close_help(s);
    return true;
  }
  if (input) {
    if (const auto action = key_action(*input, !s.typed.empty())) return carry_out(s, *action, *input);
    // Keys bound to nothing do as ever: one with a character makes a pass at the pointer.
    if (!input->as_character()) return true;
  }
  s.typed.clear();
  return drawing_pass(s);
}

}  // namespace

void redraw(ProgramState& s) {
  s.platform.console().locate(1, 1);
  s.item_under_pointer = layout::item_under(s.pointer.row, s.pointer.column, s.first_shown);
  draw_stores(s);
}

bool carry_out(ProgramState& s, layout::ButtonAction action) {
  switch (action) {
    case layout::ButtonAction::kPageUp: s.first_shown = layout::kPageUpStart; break;
    case layout::ButtonAction::kPageDown: s.first_shown = layout::kPageDownStart; break;
    case layout::ButtonAction::kSave:
      s.file->write(s.base_number, s.base);
      s.stored.saved(s.base, std::time(nullptr));
      break;
    case layout::ButtonAction::kQuit: return false;
    case layout::ButtonAction::kPrevBase: previous_base(s); break;
    case layout::ButtonAction::kNextBase: next_base(s); break;
  }
  return true;
}

bool drawing_pass(ProgramState& s) {
  s.platform.console().locate(1, 1);
  const PointerState& p = s.pointer;
  s.item_under_pointer = layout::item_under(p.row, p.column, s.first_shown);

  if (auto action = layout::button_at(p.row, p.column)) {
    if (!carry_out(s, *action)) return false;
  }
  draw_stores(s);
  return true;
}

std::optional<Key> wait_for_input(Platform& platform, PointerState& pointer) {
  for (;;) {
    // The wait ends at a press or a key, so that what the user did is acted on at once, and a key
    // that waits already is taken without one. While a button is held the keys wait, and only a
    // press ends the wait, so that typing meanwhile does not hurry the repeat. Only the repeat
    // needs the pass's time: with no button held the wait has no deadline, and nothing wakes the
    // program while nothing happens.
    if (platform.mouse.button_held()) {
      platform.pause(kInputPauseCounts, Wake::kOnPress);
    } else if (platform.keys().empty()) {
      platform.wait_for_wake(Wake::kOnPressOrKey);
    }
    platform.mouse.poll(pointer);
    if (pointer.left == -1 || pointer.right == -1) return std::nullopt;
    // While a button is held the keyboard is not read: a key waits in the buffer. A held button
    // reads up until it repeats.
    if (platform.mouse.button_held()) continue;
    const std::optional<Key> key = platform.key_poll();
    platform.mouse.show();
    if (key) return key;
  }
}

void editing_loop(ProgramState& s) {
  // The first pass, with the pointer state all zero.
  bool going = s.base.empty_slot() || drawing_pass(s);
  while (going) {
    draw_status_line(s.platform.console(), s.file->name(), s.base_number, s.base, s.stored);
    going = take_input(s, wait_for_input(s.platform, s.pointer));
  }
  // Leaving: nothing unsaved is written.
  s.file->close();
  s.file.reset();
}

}  // namespace kistwart
