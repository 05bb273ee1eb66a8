#include "app/editing_loop.h"

#include "screen/stores_view.h"

namespace kistwart {
namespace {

constexpr int kLastBase = 8;

void read_base(ProgramState& s) {
  s.file->read(static_cast<int>(s.I), s.BASIS);
  s.stored.read(s.BASIS);
}

void previous_base(ProgramState& s) {
  s.I = s.I - 1;
  if (s.I == 0) s.I = 1;
  read_base(s);
}

void next_base(ProgramState& s) {
  const float O = s.I;
  s.I = s.I + 1;
  if (s.I > kLastBase) s.I = kLastBase;
  read_base(s);
  // Never onto an empty slot: the current base is read again instead.
  if (s.BASIS.empty_slot()) {
    s.I = O;
    read_base(s);
  }
}

void print_header(ProgramState& s) {
  TextConsole& c = s.platform.console();
  c.color(7, 1);
  c.locate(1, 3);
  c.print("Base Name:");
  c.print(std::string_view(reinterpret_cast<const char*>(s.BASIS.NAMEN.data()), s.BASIS.NAMEN.size()),
          Ending::kZone);
  c.print_number(s.I, Ending::kLine);
}

}  // namespace

bool carry_out(ProgramState& s, layout::ButtonAction action) {
  switch (action) {
    case layout::ButtonAction::kPageUp: s.START = layout::kPageUpStart; break;
    case layout::ButtonAction::kPageDown: s.START = layout::kPageDownStart; break;
    case layout::ButtonAction::kSave:
      s.file->write(static_cast<int>(s.I), s.BASIS);
      s.stored.saved(s.BASIS, std::time(nullptr));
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
  s.WA = static_cast<float>(layout::item_under(p.Y, p.X, static_cast<int>(s.START)));

  if (auto action = layout::button_at(p.Y, p.X)) {
    if (!carry_out(s, *action)) return false;
  }

  print_header(s);
  StoresScreen screen{s.platform.console(), s.platform.mouse, s.pointer, s.BASIS, s.DINGE};
  ZEIGE(screen, s.WA, s.START);
  return true;
}

std::string GETTASTE(Platform& platform, PointerState& pointer) {
  std::string key;
  for (;;) {
    // The wait ends at a press or a key, so that what the user did is acted on at once.
    platform.pause(kGettastePauseCounts, Wake::kOnPressOrKey);
    platform.mouse.MOUSEPOLL(pointer);
    if (pointer.L == -1 || pointer.R == -1) return key;
    // While a button is held the keyboard is not read: a key waits in the buffer. A held button
    // reads up until it repeats.
    if (platform.mouse.button_held()) continue;
    key = platform.key_poll();
    platform.mouse.MOUSESHOW();
    if (!key.empty()) return key;
  }
}

void editing_loop(ProgramState& s) {
  for (;;) {
    // An empty slot draws nothing, and no button works on it: only Escape leaves.
    if (!s.BASIS.empty_slot() && !drawing_pass(s)) break;
    draw_status_line(s.platform.console(), s.file->name(), static_cast<int>(s.I), s.BASIS, s.stored);
    std::string A;
    do {
      A = GETTASTE(s.platform, s.pointer);
    } while (A.size() == 2);  // keys without a character do nothing here
    if (A == kEscapeKey) break;
  }
  // WEITER: nothing unsaved is written.
  s.file->close();
  s.file.reset();
}

}  // namespace kistwart
