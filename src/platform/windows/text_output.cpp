#include "platform/windows/text_output.h"

#include <algorithm>
#include <string>

#include <windows.h>

#include "platform/windows/win32_text.h"

namespace kistwart {
namespace {

// The console takes at most this much at once; a file takes more.
constexpr std::size_t kConsoleChunk = 16384;
constexpr std::size_t kFileChunk = 1u << 20;

bool is_high_surrogate(wchar_t c) { return c >= 0xD800 && c <= 0xDBFF; }

bool write_to_console(HANDLE console, std::string_view text) {
  const std::wstring wide = to_utf16(text);
  std::wstring_view left(wide);
  while (!left.empty()) {
    std::size_t size = std::min(left.size(), kConsoleChunk);
    // A character of two UTF-16 units goes in one piece.
    if (size < left.size() && is_high_surrogate(left[size - 1])) --size;
    DWORD put = 0;
    if (::WriteConsoleW(console, left.data(), static_cast<DWORD>(size), &put, nullptr) == 0) return false;
    if (put == 0) {
      ::SetLastError(ERROR_WRITE_FAULT);
      return false;
    }
    left.remove_prefix(put);
  }
  return true;
}

bool write_to_file(HANDLE file, std::string_view text) {
  while (!text.empty()) {
    DWORD put = 0;
    const auto size = static_cast<DWORD>(std::min(text.size(), kFileChunk));
    if (::WriteFile(file, text.data(), size, &put, nullptr) == 0) return false;
    if (put == 0) {
      ::SetLastError(ERROR_DISK_FULL);
      return false;
    }
    text.remove_prefix(put);
  }
  return true;
}

}  // namespace

bool write_text(void* handle, std::string_view text) {
  DWORD mode = 0;
  return ::GetConsoleMode(handle, &mode) != 0 ? write_to_console(handle, text) : write_to_file(handle, text);
}

}  // namespace kistwart
