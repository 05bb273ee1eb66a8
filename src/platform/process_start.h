#pragma once
// What the process was started with, in the program's UTF-8 whatever the system's code page: the
// arguments after the program's name, and variables of the environment (posix/, windows/).

#include <optional>
#include <string>
#include <vector>

namespace kistwart {

// The arguments after the program's name; `argc` and `argv` are main's, which Windows gives in
// its ANSI code page, so there the command line is read again as the system keeps it.
std::vector<std::string> program_arguments(int argc, char** argv);

// The variable's value, none where it is not set.
std::optional<std::string> environment_variable(const char* name);

}  // namespace kistwart
