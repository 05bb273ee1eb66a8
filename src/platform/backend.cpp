#include "platform/backend.h"

#include <cstring>

#include "platform/error_line.h"

namespace kistwart {

// The order of the tests matters: null is ruled out before `term` is read. Only the exact text
// "dumb" is refused.
NoMouse no_mouse_reason(bool input_is_terminal, bool output_is_terminal, const char* term) {
  if (!output_is_terminal) return NoMouse::kOutputNotTerminal;
  if (!input_is_terminal) return NoMouse::kInputNotTerminal;
  if (term == nullptr) return NoMouse::kTermUnset;
  if (*term == '\0') return NoMouse::kTermEmpty;
  if (std::strcmp(term, "dumb") == 0) return NoMouse::kTermDumb;
  return NoMouse::kNone;
}

std::string_view describe(NoMouse reason) {
  switch (reason) {
    case NoMouse::kNone: return {};
    case NoMouse::kOutputNotTerminal: return "standard output is not a terminal";
    case NoMouse::kInputNotTerminal: return "standard input is not a terminal";
    case NoMouse::kTermUnset: return "TERM is not set";
    case NoMouse::kTermEmpty: return "TERM is empty";
    case NoMouse::kTermDumb: return "TERM is dumb";
  }
  return {};
}

void Backend::error_line(std::string_view line) { write_error_line(line); }

}  // namespace kistwart
