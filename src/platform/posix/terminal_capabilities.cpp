#include "platform/posix/terminal_capabilities.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include <termios.h>

// Last: these define macros named as the capabilities (lines, columns, ...).
#include <curses.h>
#include <term.h>

namespace kistwart {
namespace {

// REP as ECMA-48 has it, the one form the renderer sends: the glyph, then CSI n-1 b.
constexpr std::string_view kRepeatForm = "%p1%c\x1b[%p2%{1}%-%db";

// The line-drawing set as the renderer switches it, by G0: other forms (SO and SI, with G1 set up
// first) are not sent.
constexpr std::string_view kLineDrawingOn = "\x1b(0";
constexpr std::string_view kLineDrawingOff = "\x1b(B";
// The letters of the single-line box glyphs, which must draw themselves.
constexpr std::string_view kBoxLetters = "jklmnqtuvwx";

struct Terminfo {
  bool background_erase = false;
  bool repeat = false;
  bool line_drawing = false;
};

// A string capability, if the entry has it.
std::optional<std::string_view> string_capability(const char* name) {
  std::string copy(name);
  const char* value = tigetstr(copy.data());
  if (value == nullptr || value == reinterpret_cast<char*>(std::intptr_t{-1})) return std::nullopt;
  return std::string_view(value);
}

bool draws_the_box_letters(std::string_view pairs) {
  for (char letter : kBoxLetters) {
    bool found = false;
    for (std::size_t i = 0; i + 1 < pairs.size(); i += 2) found = found || (pairs[i] == letter && pairs[i + 1] == letter);
    if (!found) return false;
  }
  return true;
}

Terminfo read_terminfo(const char* term, int output_fd) {
  if (term == nullptr || *term == '\0') return {};
  // Copies: older curses headers take the names as char*.
  std::string name(term);
  char bce[] = "bce";
  int error = 0;
  if (setupterm(name.data(), output_fd, &error) != OK) return {};
  Terminfo found;
  found.background_erase = tigetflag(bce) > 0;
  found.repeat = string_capability("rep") == kRepeatForm;
  const auto pairs = string_capability("acsc");
  found.line_drawing = string_capability("smacs") == kLineDrawingOn && string_capability("rmacs") == kLineDrawingOff &&
                       pairs && draws_the_box_letters(*pairs);
  del_curterm(cur_term);
  return found;
}

}  // namespace

LineEnd line_end_of(int output_fd) {
  termios modes{};
  // Not a terminal, or bytes sent as they are: CR LF lands at the row's start.
  if (::tcgetattr(output_fd, &modes) != 0 || (modes.c_oflag & OPOST) == 0) return LineEnd::kCarriageReturnLineFeed;
  // A CR sent as LF, or dropped where the system thinks the cursor is at column 1, is no CR.
  if ((modes.c_oflag & (OCRNL | ONOCR)) != 0) return LineEnd::kNone;
  return (modes.c_oflag & ONLCR) != 0 ? LineEnd::kLineFeed : LineEnd::kCarriageReturnLineFeed;
}

TerminalCapabilities terminal_capabilities(const char* term, bool in_gnu_screen, int output_fd) {
  TerminalCapabilities capabilities;
  capabilities.line_end = line_end_of(output_fd);
  if (in_gnu_screen) return capabilities;
  const Terminfo found = read_terminfo(term, output_fd);
  capabilities.background_erase = found.background_erase;
  capabilities.repeat = found.repeat;
  capabilities.line_drawing = found.line_drawing;
  return capabilities;
}

}  // namespace kistwart
