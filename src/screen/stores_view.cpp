#include "screen/stores_view.h"

#include <algorithm>

namespace kistwart {
namespace {

constexpr int kFirstListRow = 3;
constexpr int kRowAfterList = 47;   // the list's last row is 46; rows from here are not the list
constexpr int kColumnStep = 40;
constexpr int kLastListStart = 79;  // a list column starting further right is cut off

bool on_lower_arrow(int x) { return x == 36 || x == 37 || x == 76 || x == 77; }
bool on_raise_arrow(int x) { return x == 38 || x == 39 || x == 78 || x == 79; }

}  // namespace

void ZEIGE(StoresScreen& s, float WA, double START) {
  TextConsole& c = s.console;
  const PointerState& p = s.pointer;
  float T = 0;  // 0: nothing changed yet, 1: a count changed in this pass, 2: the second pass

  for (;;) {  // ANDERS: one pass over the list
    float W = kFirstListRow - 1;
    float X = 1;
    for (float I = static_cast<float>(START); I <= 95; ++I) {
      const auto i = static_cast<std::size_t>(I);
      const bool under_pointer = I == WA && p.Y < kRowAfterList;
      if (under_pointer) c.color(7, 4);
      W += 1;
      if (W == kRowAfterList) {
        W = kFirstListRow;
        X += kColumnStep;
      }
      if (X > kLastListStart) break;

      int count = s.BASIS.VARI[i];
      const char* filler = count < 10 ? "  " : count < 100 ? " " : "";
      c.locate(static_cast<int>(W), static_cast<int>(X));
      c.print(s.DINGE[i]);
      c.color(7, 1);
      c.print(" : ");
      c.print_number(s.BASIS.VARI[i]);
      c.print(filler);
      c.color(7, 1);

      auto editing = [&] { return under_pointer && p.L == -1 && T == 0; };
      if (editing() && on_lower_arrow(p.X)) {
        c.color(7, 4);
        --count;
        T = 1;
      }
      c.print("<");
      c.print("<");
      c.color(7, 1);
      if (editing() && on_raise_arrow(p.X)) {
        c.color(7, 4);
        ++count;
        T = 1;
      }
      // Every drawn count is kept within 0-255, also one that came so from the file.
      s.BASIS.VARI[i] = static_cast<std::int16_t>(std::clamp(count, 0, 255));
      c.print(">");
      c.print(">", Ending::kLine);
      c.color(7, 1);
    }
    // EWERT: a change shows in a second, full pass.
    if (T != 1) break;
    T = 2;
  }

  for (const ButtonLabel& label : kButtonLabels) {
    c.color(11, 4);
    c.locate(kButtonRow, label.column);
    c.print(label.text, Ending::kLine);
  }
  s.mouse.MOUSESHOW();
}

}  // namespace kistwart
