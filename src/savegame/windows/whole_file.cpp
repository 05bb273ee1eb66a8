/*
 * Reads a whole file into a string, and replaces a file so that its path gets the new content only
 * once that is complete. The replacement is written to a new file in the same directory, flushed
 * and closed, then moved over the target; a failure up to there leaves the old file in place.
 * Failures throw a RuntimeError made from the Win32 error, which has to be fetched before clean-up
 * calls can change it.
 */
#include "savegame/whole_file.h"

#include <algorithm>

#include <windows.h>

#include "platform/error.h"
#include "platform/windows/win32_text.h"
#include "savegame/base_file.h"

namespace kistwart {
namespace {

constexpr int kNameAttempts = 100;
constexpr DWORD kChunk = 1u << 20;

RuntimeError failure(ErrorCode code, std::string_view what, const std::string& path, DWORD error) {
  return RuntimeError(code, std::string(what) + " " + path + ": " + system_words_of(error));
}

bool write_all(HANDLE file, std::string_view content) {
  while (!content.empty()) {
    DWORD put = 0;
    const auto size = static_cast<DWORD>(std::min<std::size_t>(content.size(), kChunk));
    if (::WriteFile(file, content.data(), size, &put, nullptr) == 0) return false;
    // A successful write of nothing would loop for ever, so it fails with an error set for the
    // caller to read.
    if (put == 0) {
      ::SetLastError(ERROR_DISK_FULL);
      return false;
    }
    content.remove_prefix(put);
  }
  return true;
}

// A new file beside `path` that nobody else has, or INVALID_HANDLE_VALUE with the error set.
HANDLE create_temporary(const std::string& path, std::string& temporary) {
  // The same directory keeps the later move on one volume, which it needs, as MoveFileExW gets no
  // flag to copy.
  const std::string stem =
      directory_of(path) + "/." + file_name_of(path) + "." + std::to_string(::GetCurrentProcessId()) + ".";
  for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
    temporary = stem + std::to_string(attempt);
    HANDLE file = ::CreateFileW(to_utf16(temporary).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                FILE_ATTRIBUTE_NORMAL, nullptr);
    // Only a taken name is worth another try; any other error goes back at once, still set.
    if (file != INVALID_HANDLE_VALUE || ::GetLastError() != ERROR_FILE_EXISTS) return file;
  }
  return INVALID_HANDLE_VALUE;
}

}  // namespace

std::string read_whole_file(const std::string& path) {
  HANDLE file = ::CreateFileW(to_utf16(path).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                              OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    const DWORD error = ::GetLastError();
    throw failure(open_error(static_cast<int>(error)), "cannot read", path, error);
  }
  std::string content;
  char buffer[16384];
  for (;;) {
    DWORD got = 0;
    if (::ReadFile(file, buffer, sizeof buffer, &got, nullptr) == 0) {
      const DWORD error = ::GetLastError();
      ::CloseHandle(file);
      throw failure(transfer_error(static_cast<int>(error)), "cannot read", path, error);
    }
    if (got == 0) break;
    content.append(buffer, got);
  }
  ::CloseHandle(file);
  return content;
}

void replace_file(const std::string& path, std::string_view content) {
  std::string temporary;
  HANDLE file = create_temporary(path, temporary);
  if (file == INVALID_HANDLE_VALUE) {
    const DWORD error = ::GetLastError();
    throw failure(open_error(static_cast<int>(error)), "cannot write", path, error);
  }
  const bool written = write_all(file, content) && ::FlushFileBuffers(file) != 0;
  // Fetched before CloseHandle can overwrite it; it counts only if `written` is false.
  const DWORD error = ::GetLastError();
  const bool closed = ::CloseHandle(file) != 0;
  // The order matters: the move runs only after a full write and a close, since the handle shares
  // no access while open.
  if (!written || !closed ||
      ::MoveFileExW(to_utf16(temporary).c_str(), to_utf16(path).c_str(),
                    MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) == 0) {
    const DWORD why = !written ? error : ::GetLastError();
    ::DeleteFileW(to_utf16(temporary).c_str());
    throw failure(transfer_error(static_cast<int>(why)), "cannot write", path, why);
  }
}

}  // namespace kistwart
