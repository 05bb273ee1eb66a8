#include "screen/stores_view.h"

#include <algorithm>

#include "screen/stores_layout.h"

namespace kistwart {
namespace {

using namespace layout;

constexpr int kRowAfterList = kLastListRow + 1;         // rows from here are not the list
constexpr int kLastListStart = kListColumns.back();  // a list column starting further right is cut off

}  // namespace

void ZEIGE(StoresScreen& s, float WA, double START) {
  TextConsole& c = s.console;
  const PointerState& p = s.pointer;
  float T = 0;  // 0: nothing changed yet, 1: a count changed in this pass, 2: the second pass

  for (;;) {  // ANDERS: one pass over the list
    float W = kFirstListRow - 1;
    float X = 1;
    for (float I = static_cast<float>(START); I <= kItemCount - 1; ++I) {
      const auto i = static_cast<std::size_t>(I);
      const bool under_pointer = I == WA && p.Y < kRowAfterList;
      if (under_pointer) c.color(7, 4);
      W += 1;
      if (W == kRowAfterList) {
        W = kFirstListRow;
        X += kListColumnStep;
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

  for (const Button& button : kButtonsLeftToRight) {
    c.color(11, 4);
    c.locate(kButtonRow, button.label_column);
    c.print(button.label, Ending::kLine);
  }
  s.mouse.MOUSESHOW();
}

void show_typed(TextConsole& c, int item, int start, std::string_view digits) {
  const auto line = item_cell(item, start);
  if (!line) return;
  // A blank, the digits and a mark where the next one goes, in the field's five columns.
  std::string field = " " + std::string(digits) + "_";
  field.resize(kCountWidth, ' ');
  c.color(0, 7);
  c.locate(line->row, line->column + kCountOffset);
  c.print(field);
}

}  // namespace kistwart
