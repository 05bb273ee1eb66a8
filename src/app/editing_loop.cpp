#include "app/editing_loop.h"

#include "screen/stores_view.h"

namespace kistwart {
namespace {

constexpr int kLastBase = 8;

struct HitRange {
  int first;
  int last;
  bool contains(int x) const { return x >= first && x <= last; }
};
// Where a button acts on row 48; these differ a little from where the labels stand.
constexpr HitRange kPageUpHit{5, 15};
constexpr HitRange kPageDownHit{17, 25};
constexpr HitRange kSaveHit{53, 63};
constexpr HitRange kQuitHit{65, 79};
constexpr HitRange kPrevHit{28, 39};
constexpr HitRange kNextHit{41, 47};

void read_base(ProgramState& s) { s.file->read(static_cast<int>(s.I), s.BASIS); }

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

bool drawing_pass(ProgramState& s) {
  s.platform.console().locate(1, 1);
  const PointerState& p = s.pointer;
  s.WA = static_cast<float>(p.Y - 3 + s.START);
  if (p.X > 40) s.WA += 44;
  if (s.WA < 0) s.WA = 0;

  if (p.Y == kButtonRow) {
    if (kPageUpHit.contains(p.X)) s.START = 0;
    if (kPageDownHit.contains(p.X)) s.START = 8;
    if (kSaveHit.contains(p.X)) s.file->write(static_cast<int>(s.I), s.BASIS);
    if (kQuitHit.contains(p.X)) return false;
    if (kPrevHit.contains(p.X)) previous_base(s);
    if (kNextHit.contains(p.X)) next_base(s);
  }

  print_header(s);
  StoresScreen screen{s.platform.console(), s.platform.mouse, s.pointer, s.BASIS, s.DINGE};
  ZEIGE(screen, s.WA, s.START);
  return true;
}

std::string GETTASTE(Platform& platform, PointerState& pointer) {
  std::string key;
  for (;;) {
    platform.pause(kGettastePauseCounts);
    platform.mouse.MOUSEPOLL(pointer);
    // While a button is held the keyboard is not read: a key waits in the buffer.
    if (pointer.L == -1 || pointer.R == -1) return key;
    key = platform.key_poll();
    platform.mouse.MOUSESHOW();
    if (key.size() == 1) return key;
  }
}

void editing_loop(ProgramState& s) {
  for (;;) {
    // An empty slot draws nothing, and no button works on it: only Escape leaves.
    if (!s.BASIS.empty_slot() && !drawing_pass(s)) break;
    if (GETTASTE(s.platform, s.pointer) == kEscapeKey) break;
  }
  // WEITER: nothing unsaved is written.
  s.file->close();
  s.file.reset();
}

}  // namespace kistwart
