// The transfers on an open base file, in Win32 calls at explicit offsets.
#include "savegame/base_file_calls.h"

#include <windows.h>

#include "platform/windows/win32_text.h"

namespace kistwart::file_calls {
namespace {

HANDLE handle_of(FileHandle file) { return reinterpret_cast<HANDLE>(file); }

// Splits the 64-bit offset into the two 32-bit halves Win32 takes: 0x100000010 gives Offset 0x10
// and OffsetHigh 1. The rest stays zero, so no event is attached.
OVERLAPPED at_offset(std::uint64_t offset) {
  OVERLAPPED at{};
  at.Offset = static_cast<DWORD>(offset & 0xFFFFFFFFu);
  at.OffsetHigh = static_cast<DWORD>(offset >> 32);
  return at;
}

int last_error() { return static_cast<int>(::GetLastError()); }

}  // namespace

const int kDiskFull = ERROR_DISK_FULL;

Transfer read_at(FileHandle file, std::span<std::uint8_t> bytes, std::uint64_t offset) {
  OVERLAPPED at = at_offset(offset);
  DWORD got = 0;
  // The transfer starts at the offset in `at`, not at the handle's own position. The length has to
  // fit a DWORD.
  if (::ReadFile(handle_of(file), bytes.data(), static_cast<DWORD>(bytes.size()), &got, &at) != 0) return {got, 0};
  const int error = last_error();
  // With an OVERLAPPED, a read at or past the end fails with ERROR_HANDLE_EOF; it is reported as
  // zero bytes without an error.
  return {0, error == ERROR_HANDLE_EOF ? 0 : error};
}

Transfer write_at(FileHandle file, std::span<const std::uint8_t> bytes, std::uint64_t offset) {
  OVERLAPPED at = at_offset(offset);
  DWORD put = 0;
  if (::WriteFile(handle_of(file), bytes.data(), static_cast<DWORD>(bytes.size()), &put, &at) != 0) return {put, 0};
  return {put, last_error()};
}

int sync(FileHandle file) {
  if (::FlushFileBuffers(handle_of(file)) != 0) return 0;
  // ERROR_INVALID_FUNCTION means that the target has no flush to offer, and counts as done.
  return ::GetLastError() == ERROR_INVALID_FUNCTION ? 0 : last_error();
}

int size_of(FileHandle file, std::uint64_t& size) {
  LARGE_INTEGER found{};
  if (::GetFileSizeEx(handle_of(file), &found) == 0) return last_error();
  size = static_cast<std::uint64_t>(found.QuadPart);
  return 0;
}

int set_size(FileHandle file, std::uint64_t size) {
  FILE_END_OF_FILE_INFO end{};
  end.EndOfFile.QuadPart = static_cast<LONGLONG>(size);
  // Sets the end by value, so no file pointer has to be moved there first.
  return ::SetFileInformationByHandle(handle_of(file), FileEndOfFileInfo, &end, sizeof end) != 0 ? 0 : last_error();
}

int close_handle(FileHandle file) { return ::CloseHandle(handle_of(file)) != 0 ? 0 : last_error(); }

std::string words_of(int error) { return system_words_of(static_cast<unsigned long>(error)); }

}  // namespace kistwart::file_calls
