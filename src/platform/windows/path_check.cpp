#include "platform/path_check.h"

#include <windows.h>

#include "platform/windows/win32_text.h"

namespace kistwart {

std::string why_not_a_directory(const std::string& path) {
  const DWORD found = ::GetFileAttributesW(to_utf16(path).c_str());
  if (found == INVALID_FILE_ATTRIBUTES) return system_words_of(::GetLastError());
  // What cmd's cd says of a file: "The directory name is invalid".
  return (found & FILE_ATTRIBUTE_DIRECTORY) != 0 ? std::string() : system_words_of(ERROR_DIRECTORY);
}

std::string missing_file_words() { return system_words_of(ERROR_FILE_NOT_FOUND); }

}  // namespace kistwart
