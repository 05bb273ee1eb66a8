#include "app/editing_loop.h"

#include <algorithm>

#include "app/key_map.h"
#include "screen/help_overlay.h"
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

void print_header(ProgramState& s) {
  TextConsole& c = s.platform.console();
  c.color(7, 1);
  c.locate(1, 3);
  c.print("Base Name:");
  c.print(std::string_view(reinterpret_cast<const char*>(s.base.name.data()), s.base.name.size()),
          Ending::kZone);
  c.print_number(static_cast<std::int16_t>(s.base_number), Ending::kLine);
}

// The header and the list; the item marked, and what is being typed for it.
void draw_stores(ProgramState& s) {
  print_header(s);
  StoresScreen screen{s.platform.console(), s.platform.mouse, s.pointer, s.base, s.item_names};
  draw_stores_list(screen, s.item_under_pointer, s.first_shown);
  const int start = s.first_shown;
  const bool marks = s.pointer.row <= layout::kLastListRow && layout::item_cell(s.item_under_pointer, start);
  s.mark = marks ? std::optional<int>(s.item_under_pointer) : std::nullopt;
  if (s.mark && !s.typed.empty()) show_typed(s.platform.console(), *s.mark, start, s.typed);
}

// A drawing after a key: as a pass draws, but no button acts.
void redraw(ProgramState& s) {
  s.platform.console().locate(1, 1);
  s.item_under_pointer = layout::item_under(s.pointer.row, s.pointer.column, s.first_shown);
  draw_stores(s);
}

// ---- Keyboard operation ---------------------------------------------------------------------

// The pointer onto an item's line, where it stood in its own line if it was on the list: the
// mark and the pointer are one.
void point_at(ProgramState& s, int item) {
  const auto line = layout::item_cell(item, s.first_shown);
  if (!line) return;
  PointerState& p = s.pointer;
  int offset = layout::kNameOffset;
  if (p.row >= layout::kFirstListRow && p.row <= layout::kLastListRow) {
    offset = p.column - (p.column >= layout::kListColumns[1] ? layout::kListColumns[1] : layout::kListColumns[0]);
  }
  p.row = static_cast<std::int16_t>(line->row);
  p.column = static_cast<std::int16_t>(line->column + offset);
  s.platform.mouse.move_pointer(p.row, p.column);
}

// The item a move of the mark goes to; from no mark, the first (or the last) item shown.
int moved_mark(const ProgramState& s, KeyAction action) {
  const int start = s.first_shown;
  const int shown = std::min(layout::kItemsShown, kItemCount - start);
  if (!s.mark) return start + (action == KeyAction::kMarkLast ? shown - 1 : 0);
  const int place = *s.mark - start;
  switch (action) {
    case KeyAction::kMarkUp: return start + std::max(place - 1, 0);
    case KeyAction::kMarkDown: return start + std::min(place + 1, shown - 1);
    case KeyAction::kMarkAcross: return start + (place + layout::kListRows) % (2 * layout::kListRows);
    case KeyAction::kMarkFirst: return start;
    case KeyAction::kMarkLast: return start + shown - 1;
    default: return *s.mark;
  }
}

// Typing a new value for the marked count.
void type(ProgramState& s, KeyAction action, Key key) {
  constexpr std::size_t kMostDigits = 3;
  switch (action) {
    case KeyAction::kType:
      if (s.typed.size() < kMostDigits) s.typed += static_cast<char>(*key.as_character());
      break;
    case KeyAction::kTakeBack:
      s.typed.pop_back();
      break;
    case KeyAction::kSetTyped:
      s.base.counts[static_cast<std::size_t>(*s.mark)] = static_cast<std::int16_t>(std::min(std::stoi(s.typed), 255));
      s.typed.clear();
      break;
    default:
      break;
  }
}

void show_help(ProgramState& s) {
  TextConsole& c = s.platform.console();
  s.under_help = c.cells();
  const std::vector<std::string> lines = key_help_lines();
  draw_help_overlay(c, lines);
}

// The first input after the overlay only closes it: the screen comes back as it was.
void close_help(ProgramState& s) {
  s.platform.console().restore(*s.under_help);
  s.under_help.reset();
  s.platform.mouse.forget_held_buttons();  // a click held on does not go on to repeat
}

// A key's action; false when it leaves the loop.
bool carry_out(ProgramState& s, KeyAction action, Key key) {
  const bool typing_key = action == KeyAction::kType || action == KeyAction::kSetTyped ||
                          action == KeyAction::kTakeBack;
  if (action == KeyAction::kEscape && s.typed.empty()) return false;  // the loop left, as ever
  if (action == KeyAction::kQuit) {
    s.platform.console().locate(1, 1);  // where QUIT/EXIT leaves it
    return false;
  }
  if (action == KeyAction::kHelp) {
    show_help(s);
    return true;
  }
  if (!typing_key) s.typed.clear();
  const bool on_mark = typing_key || action == KeyAction::kRaise || action == KeyAction::kLower;
  if (on_mark && !s.mark) return true;
  // A key acts from the mark, where the pointer goes too, even if the mouse moved since.
  if (s.mark) point_at(s, *s.mark);
  switch (action) {
    case KeyAction::kMarkUp:
    case KeyAction::kMarkDown:
    case KeyAction::kMarkAcross:
    case KeyAction::kMarkFirst:
    case KeyAction::kMarkLast: point_at(s, moved_mark(s, action)); break;
    case KeyAction::kRaise:
    case KeyAction::kLower: {
      std::int16_t& count = s.base.counts[static_cast<std::size_t>(*s.mark)];
      count = static_cast<std::int16_t>(std::clamp(count + (action == KeyAction::kRaise ? 1 : -1), 0, 255));
      break;
    }
    case KeyAction::kType:
    case KeyAction::kSetTyped:
    case KeyAction::kTakeBack: type(s, action, key); break;
    case KeyAction::kPageUp: carry_out(s, layout::ButtonAction::kPageUp); break;
    case KeyAction::kPageDown: carry_out(s, layout::ButtonAction::kPageDown); break;
    case KeyAction::kNextBase: carry_out(s, layout::ButtonAction::kNextBase); break;
    case KeyAction::kPrevBase: carry_out(s, layout::ButtonAction::kPrevBase); break;
    case KeyAction::kSave: carry_out(s, layout::ButtonAction::kSave); break;
    case KeyAction::kQuit:
    case KeyAction::kHelp:
    case KeyAction::kEscape: break;  // the typing dropped
  }
  redraw(s);
  return true;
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
    // press ends the wait, so that typing meanwhile does not hurry the repeat.
    const bool held = platform.mouse.button_held();
    if (held || platform.keys().empty()) {
      platform.pause(kInputPauseCounts, held ? Wake::kOnPress : Wake::kOnPressOrKey);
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
