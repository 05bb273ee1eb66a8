#include "screen/overlay_box.h"

#include <algorithm>

#include "screen/colours.h"

namespace kistwart {
namespace {

// CP437 frame glyphs.
constexpr char kTopLeft = '\xDA', kTopRight = '\xBF', kBottomLeft = '\xC0', kBottomRight = '\xD9';
constexpr char kAcross = '\xC4', kDown = '\xB3';

void frame_row(TextConsole& console, int row, int column, char left, std::string_view text, char right,
               int inner) {
  std::string line(1, left);
  line += text;
  line.resize(static_cast<std::size_t>(inner) + 1, left == kDown ? ' ' : kAcross);
  line += right;
  console.locate(row, column);
  console.print(line);
}

}  // namespace

void draw_overlay_box(TextConsole& console, std::string_view title, std::span<const std::string> lines,
                      std::string_view footer) {
  // The title stands in the top edge with a blank either side, a stretch of the edge before and after.
  std::size_t widest = std::max(footer.size(), title.size() + 2);
  for (const std::string& line : lines) widest = std::max(widest, line.size());
  const int inner = static_cast<int>(widest) + 2;  // a blank either side
  const int height = static_cast<int>(lines.size()) + 4;  // frame, lines, a blank, the footer
  const int top = layout::kFirstListRow + (layout::kListRows - height) / 2;
  const int left = (TextConsole::kColumns - inner - 2) / 2 + 1;

  colours::use(console, colours::kHelp);
  frame_row(console, top, left, kTopLeft, std::string(1, kAcross) + " " + std::string(title) + " ", kTopRight,
            inner);
  int row = top + 1;
  for (const std::string& line : lines) frame_row(console, row++, left, kDown, " " + line, kDown, inner);
  frame_row(console, row++, left, kDown, "", kDown, inner);
  frame_row(console, row++, left, kDown, " " + std::string(footer), kDown, inner);
  frame_row(console, row, left, kBottomLeft, "", kBottomRight, inner);
}

}  // namespace kistwart
