// The renderer's colours: VGA's palette as 24-bit colour or as the 16 ANSI colours, sent as SGR
// sequences that change only what differs.

#include <string_view>

#include "platform/display/renderer.h"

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

void append_rgb(std::string& out, int prefix, int color) {
  out += std::to_string(prefix) + ";2";
  for (int component : kPalette[static_cast<std::size_t>(color)]) out += ';' + std::to_string(component);
}

}  // namespace

ColorMode color_mode_from_env(const char* colorterm, const char* sty) {
  // GNU screen drops 24-bit colour, whatever the terminal around it has.
  if (sty != nullptr && *sty != '\0') return ColorMode::kAnsi16;
  if (colorterm == nullptr) return ColorMode::kAnsi16;
  std::string_view value(colorterm);
  return value == "truecolor" || value == "24bit" ? ColorMode::kTrueColor : ColorMode::kAnsi16;
}

void Renderer::set_attributes(const Attributes& wanted, std::string& out) {
  if (shows(wanted)) return;
  // Each change whole in one sequence, and no sequence longer than some terminals take.
  std::string sequence;
  int count = 0;
  auto add = [&](int parameters, auto&& append) {
    if (count + parameters > kMaxSgrParameters) {
      out += "\x1b[" + sequence + 'm';
      sequence.clear();
      count = 0;
    }
    if (count > 0) sequence += ';';
    append(sequence);
    count += parameters;
  };
  const bool all = !attributes_known_;
  const bool rgb = mode_ == ColorMode::kTrueColor;
  if (all) add(1, [](std::string& s) { s += '0'; });
  if (all ? wanted.blink : wanted.blink != current_.blink) {
    add(1, [&](std::string& s) { s += wanted.blink ? "5" : "25"; });
  }
  // A blank wants no foreground: it keeps the one there is, after a reset the terminal's own.
  if (wanted.fg >= 0 && (all || wanted.fg != current_.fg)) {
    add(rgb ? 5 : 1, [&](std::string& s) {
      if (rgb) {
        append_rgb(s, 38, wanted.fg);
      } else {
        s += std::to_string((wanted.fg < 8 ? 30 : 90) + kAnsiOf[static_cast<std::size_t>(wanted.fg % 8)]);
      }
    });
  }
  if (all || wanted.bg != current_.bg) {
    add(rgb ? 5 : 1, [&](std::string& s) {
      if (rgb) {
        append_rgb(s, 48, wanted.bg);
      } else {
        s += std::to_string(40 + kAnsiOf[static_cast<std::size_t>(wanted.bg)]);
      }
    });
  }
  out += "\x1b[" + sequence + 'm';
  if (wanted.fg >= 0 || all) current_.fg = wanted.fg;
  current_.bg = wanted.bg;
  current_.blink = wanted.blink;
  attributes_known_ = true;
}

}  // namespace kistwart
