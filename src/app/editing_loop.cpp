#include "app/editing_loop.h"

#include "app/keeping_work.h"
#include "app/key_map.h"
#include "app/keyboard_operation.h"
#include "screen/status_line.h"
#include "screen/stores_view.h"

namespace kistwart {
namespace {

void read_base(ProgramState& s) {
  s.file->read(s.base_number, s.base);
  s.stored.read(s.base);
  s.saved_with.clear();
  s.history.clear();
}

void previous_base(ProgramState& s) {
  const int to = s.base_number == 1 ? 1 : s.base_number - 1;
  if (!follow_path(s, to)) return;
  s.base_number = to;
  read_base(s);
}

void next_base(ProgramState& s) {
  const int before = s.base_number;
  const int to = s.base_number == kBaseCount ? kBaseCount : s.base_number + 1;
  if (!follow_path(s, to)) return;
  s.base_number = to;
  read_base(s);
  // Never onto an empty slot: the current base is read again instead.
  if (s.base.empty_slot()) {
    s.base_number = before;
    read_base(s);
  }
}

// The list shows other items: the mark keeps its place on the screen.
void show_from(ProgramState& s, int start) {
  s.mark += start - s.first_shown;
  s.first_shown = start;
}

// The header and the list; the item marked, and what is being typed for it.
void draw_stores(ProgramState& s) {
  draw_header(s.platform.console(), s.base, s.base_number);
  StoresScreen screen{s.platform.console(), s.platform.mouse, s.pointer, s.base, s.item_names};
  const auto counts = s.base.counts;
  if (const auto item = draw_stores_list(screen, s.mark, s.first_shown)) {
    count_changed(s, *item, counts[static_cast<std::size_t>(*item)], s.presses_taken);
  }
  if (!s.typed.empty()) show_typed(s.platform.console(), s.mark, s.first_shown, s.typed);
}

// Where a held button's repeats may act: on the button row the button's whole hit range, elsewhere
// the very cell of its press.
bool same_target(layout::Cell press, layout::Cell now) {
  const auto button = layout::button_at(press.row, press.column);
  return button ? button == layout::button_at(now.row, now.column) : press == now;
}

// A button that ended the wait: a new press acts, and so does a repeat where the press was made.
// A repeat anywhere else ends the hold. False when it leaves.
bool take_button(ProgramState& s) {
  const layout::Cell at{s.pointer.row, s.pointer.column};
  const bool new_press = s.platform.mouse.presses() != s.presses_taken;
  s.presses_taken = s.platform.mouse.presses();
  if (new_press) s.press_cell = at;
  if (!new_press && !same_target(s.press_cell, at)) {
    s.platform.mouse.forget_held_buttons();
    return true;
  }
  // Below the buttons there is nothing to act on.
  if (at.row > layout::kButtonRow) return true;
  return as_action(s, [&] {
    set_typed_value(s);
    return drawing_pass(s, !new_press);
  });
}

// What the input that ended a wait does: a key, or none for a mouse button or a motion that moves
// the mark. False when it leaves.
bool take_input(ProgramState& s, std::optional<Key> input) {
  // An empty slot draws nothing, and no button works on it: only Escape leaves.
  if (s.base.empty_slot()) return input != Key::escape();
  if (s.under_overlay) {
    close_overlay(s);
    return true;
  }
  const bool button = s.pointer.left == -1 || s.pointer.right == -1;
  if (!input && button) return take_button(s);
  // The mouse may have moved onto another item since the last drawing: that is a move of the mark.
  if (layout::on_list(s.pointer.row) &&
      layout::item_under(s.pointer.row, s.pointer.column, s.first_shown) != s.mark) {
    set_typed_value(s);
    redraw(s);
  }
  if (!input) return true;
  if (const auto action = key_action(*input)) {
    if (does_nothing(s, *action)) return true;
    return as_action(s, [&] { return carry_out(s, *action, *input); });
  }
  // Keys bound to nothing do as ever: one with a character makes a pass at the pointer.
  if (!input->as_character()) return true;
  return as_action(s, [&] {
    set_typed_value(s);
    return drawing_pass(s);
  });
}

// What ends the input wait besides a press or a key: on the stores screen a motion onto another
// item, which the mark follows; over an overlay, a middle press, which closes it too.
std::function<bool(const PointerState&)> wait_ends(const ProgramState& s) {
  const std::size_t middle_presses = s.platform.mouse.middle_presses();
  return [&s, middle_presses](const PointerState& p) {
    if (s.under_overlay) return s.platform.mouse.middle_presses() != middle_presses;
    return layout::on_list(p.row) && layout::item_under(p.row, p.column, s.first_shown) != s.mark;
  };
}

}  // namespace

StatusLine status_of(const ProgramState& s) {
  if (s.asked) return question_line(s);
  StatusLine line = stores_status(s.file->name(), s.base_number, s.base, s.stored, s.note, s.saved_with);
  line.warning = s.note_warns;
  return line;
}

void redraw(ProgramState& s) {
  s.platform.console().locate(1, 1);
  s.item_under_pointer = layout::item_under(s.pointer.row, s.pointer.column, s.first_shown);
  if (layout::on_list(s.pointer.row)) s.mark = s.item_under_pointer;
  draw_stores(s);
}

bool carry_out(ProgramState& s, layout::ButtonAction action, bool repeat) {
  switch (action) {
    case layout::ButtonAction::kPageUp: show_from(s, layout::kPageUpStart); break;
    case layout::ButtonAction::kPageDown: show_from(s, layout::kPageDownStart); break;
    case layout::ButtonAction::kSave: save_base(s, repeat); break;
    case layout::ButtonAction::kQuit: return !may_drop_changes(s, Leave::kQuit, repeat);
    case layout::ButtonAction::kPrevBase:
      if (may_drop_changes(s, Leave::kPrevBase, repeat)) previous_base(s);
      break;
    case layout::ButtonAction::kNextBase:
      if (may_drop_changes(s, Leave::kNextBase, repeat)) next_base(s);
      break;
  }
  return true;
}

bool drawing_pass(ProgramState& s, bool repeat) {
  s.platform.console().locate(1, 1);
  const PointerState& p = s.pointer;
  s.item_under_pointer = layout::item_under(p.row, p.column, s.first_shown);
  if (layout::on_list(p.row)) s.mark = s.item_under_pointer;

  if (auto action = layout::button_at(p.row, p.column)) {
    if (!carry_out(s, *action, repeat)) return false;
  }
  draw_stores(s);
  return true;
}

std::optional<Key> wait_for_input(Platform& platform, PointerState& pointer,
                                  const std::function<bool(const PointerState&)>& ends) {
  for (;;) {
    // The wait ends at a press or a key, so that what the user did is acted on at once, and a key
    // that waits already is taken without one. While a button is held the keys wait, and only a
    // press ends the wait, so that typing meanwhile does not hurry the repeat. Only the repeat
    // needs the pass's time: with no button held the wait has no deadline, and nothing wakes the
    // program while nothing happens. A motion wakes it too where `ends` may want it (the mark
    // follows the pointer); then the wait goes on unless `ends` says otherwise.
    if (platform.mouse.button_held()) {
      platform.pause(kInputPauseCounts, Wake::kOnPress);
    } else if (platform.keys().empty()) {
      platform.wait_for_wake(ends ? Wake::kOnAnyInput : Wake::kOnPressOrKey);
    }
    platform.mouse.poll(pointer);
    if (pointer.left == -1 || pointer.right == -1) return std::nullopt;
    // While a button is held the keyboard is not read: a key waits in the buffer. A held button
    // reads up until it repeats.
    if (platform.mouse.button_held()) continue;
    const std::optional<Key> key = platform.key_poll();
    platform.mouse.show();
    if (key) return key;
    if (ends && ends(pointer)) return std::nullopt;
  }
}

bool show_base(ProgramState& s, int base_number) {
  if (!follow_path(s, base_number)) return false;
  s.base_number = base_number;
  read_base(s);
  return true;
}

void editing_loop(ProgramState& s) {
  // The first pass, with the pointer state all zero.
  bool going = s.base.empty_slot() || drawing_pass(s);
  while (going) {
    draw_status_line(s.platform.console(), status_of(s));
    going = take_input(s, wait_for_input(s.platform, s.pointer, wait_ends(s)));
  }
  // Leaving: nothing unsaved is written.
  s.file->close();
  s.file.reset();
}

}  // namespace kistwart
