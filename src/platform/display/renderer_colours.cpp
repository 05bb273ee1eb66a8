// The renderer's colours: VGA's palette as 24-bit colour or as the 16 ANSI colours, sent as SGR
// sequences that change only what differs.

#include <string_view>

#include "platform/display/renderer.h"
#include "platform/display/renderer_parts.h"

namespace kistwart {
namespace {

constexpr std::array<std::array<int, 3>, 16> kPalette = {{
    {0x00, 0x00, 0x00}, {0x00, 0x00, 0xAA}, {0x00, 0xAA, 0x00}, {0x00, 0xAA, 0xAA},
    {0xAA, 0x00, 0x00}, {0xAA, 0x00, 0xAA}, {0xAA, 0x55, 0x00}, {0xAA, 0xAA, 0xAA},
    {0x55, 0x55, 0x55}, {0x55, 0x55, 0xFF}, {0x55, 0xFF, 0x55}, {0x55, 0xFF, 0xFF},
    {0xFF, 0x55, 0x55}, {0xFF, 0x55, 0xFF}, {0xFF, 0xFF, 0x55}, {0xFF, 0xFF, 0xFF},
}};

// VGA orders its colours blue-green-red, ANSI red-green-blue.
constexpr std::array<int, 8> kAnsiOf = {0, 4, 2, 6, 1, 5, 3, 7};

// Some terminals (mlterm) drop an SGR sequence of more parameters than this.
constexpr int kMaxSgrParameters = 10;

void append_rgb(TerminalBytes& out, int prefix, int color) {
  out << prefix << ";2";
  for (int component : kPalette[static_cast<std::size_t>(color)]) out << ';' << component;
}

}  // namespace

bool names_gnu_screen(const char* sty) { return sty != nullptr && *sty != '\0'; }

ColorMode color_mode_from_env(const char* colorterm, bool in_gnu_screen) {
  // GNU screen drops 24-bit colour, whatever the terminal around it has.
  if (in_gnu_screen) return ColorMode::kAnsi16;
  if (colorterm == nullptr) return ColorMode::kAnsi16;
  std::string_view value(colorterm);
  return value == "truecolor" || value == "24bit" ? ColorMode::kTrueColor : ColorMode::kAnsi16;
}

namespace rendering {

void set_attributes(ColorMode mode, Pen& pen, const Attributes& wanted, TerminalBytes& out) {
  if (shows(pen, wanted)) return;
  const Attributes& current = pen.attributes;
  const bool all = !pen.known;
  const bool rgb = mode == ColorMode::kTrueColor;
  // Each change whole in one sequence, and no sequence longer than some terminals take.
  int count = 0;
  auto add = [&](int parameters) {
    if (count + parameters > kMaxSgrParameters) {
      out << 'm';
      count = 0;
    }
    out << (count == 0 ? "\x1b[" : ";");
    count += parameters;
  };
  // Whatever the terminal had (bold, reverse, ...) goes with a reset first.
  if (all) {
    add(1);
    out << '0';
  }
  if (all ? wanted.blink : wanted.blink != current.blink) {
    add(1);
    out << (wanted.blink ? "5" : "25");
  }
  // A blank wants no foreground: it keeps the one there is, after a reset the terminal's own.
  if (wanted.fg >= 0 && (all || wanted.fg != current.fg)) {
    add(rgb ? 5 : 1);
    if (rgb) {
      append_rgb(out, 38, wanted.fg);
    } else {
      out << (wanted.fg < 8 ? 30 : 90) + kAnsiOf[static_cast<std::size_t>(wanted.fg % 8)];
    }
  }
  if (all || wanted.bg != current.bg) {
    add(rgb ? 5 : 1);
    if (rgb) {
      append_rgb(out, 48, wanted.bg);
    } else {
      out << 40 + kAnsiOf[static_cast<std::size_t>(wanted.bg)];
    }
  }
  out << 'm';
  if (wanted.fg >= 0 || all) pen.attributes.fg = wanted.fg;
  pen.attributes.bg = wanted.bg;
  pen.attributes.blink = wanted.blink;
  pen.known = true;
}

void set_line_drawing(Pen& pen, bool on, TerminalBytes& out) {
  if (pen.line_drawing == on) return;
  out << (on ? kLineDrawingOn : kLineDrawingOff);
  pen.line_drawing = on;
}

}  // namespace rendering
}  // namespace kistwart
