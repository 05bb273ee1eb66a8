#include "platform/path_check.h"

#include <cerrno>

#include <sys/stat.h>

#include "platform/error.h"

namespace kistwart {

std::string why_not_a_directory(const std::string& path) {
  struct stat status {};
  if (::stat(path.c_str(), &status) != 0) return system_words(errno);
  return S_ISDIR(status.st_mode) ? std::string() : system_words(ENOTDIR);
}

std::string missing_file_words() { return system_words(ENOENT); }

}  // namespace kistwart
