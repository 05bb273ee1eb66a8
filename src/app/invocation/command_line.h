#pragma once
// The command line: the argument text, the help request and the savegame number.

#include <span>
#include <string>
#include <string_view>

namespace kistwart {

// The arguments joined with one blank each, as a command tail holds them ("1 0" for `1 0`).
std::string command_tail(std::span<const char* const> arguments);

// Leading blanks dropped, cut at a carriage return or zero byte, a-z upper-cased.
std::string argument_text(std::string_view command_tail);

// Nothing, "?", "/?", "-?", "-h" or "--help" (the argument text is upper case by now).
bool is_help_request(std::string_view argument_text);
// "--version".
bool is_version_request(std::string_view argument_text);

// "kistwart" and the program's version, e.g. "kistwart 1.0.0".
std::string_view version_line();

// The help text's last line: where to write with problems or ideas, the maintainers' address.
std::string contact_line();

// Whether a savegame number read from the argument is one of the savegames' whole numbers.
bool is_savegame_number(float value);

}  // namespace kistwart
