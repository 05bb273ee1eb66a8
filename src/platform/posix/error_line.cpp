#include "platform/error_line.h"

#include <cstdio>

namespace kistwart {

void write_error_line(std::string_view line) {
  std::fwrite(line.data(), 1, line.size(), stderr);
  std::fputc('\n', stderr);
  std::fflush(stderr);
}

}  // namespace kistwart
