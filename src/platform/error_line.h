#pragma once
// One plain line to standard error, a line end added, where the user sees it also when standard
// output goes elsewhere: UTF-8 as it is, and on Windows a console's UTF-16 (posix/, windows/).
// Nothing is left to tell where standard error itself fails.

#include <string_view>

namespace kistwart {

void write_error_line(std::string_view line);

}  // namespace kistwart
