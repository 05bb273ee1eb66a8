#include "platform/error_line.h"

#include <string>

#include <windows.h>

#include "platform/windows/text_output.h"

namespace kistwart {

void write_error_line(std::string_view line) {
  write_text(::GetStdHandle(STD_ERROR_HANDLE), std::string(line) + "\n");
}

}  // namespace kistwart
