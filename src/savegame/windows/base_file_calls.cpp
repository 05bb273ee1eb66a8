// The transfers on an open file, in Win32 calls at explicit offsets, and the steps of a
// whole-file replace.
#include "savegame/base_file_calls.h"

#include <windows.h>

#include "platform/windows/win32_text.h"
#include "savegame/whole_file.h"

namespace kistwart::file_calls {
namespace {

HANDLE handle_of(FileHandle file) { return reinterpret_cast<HANDLE>(file); }

OVERLAPPED at_offset(std::uint64_t offset) {
  OVERLAPPED at{};
  at.Offset = static_cast<DWORD>(offset & 0xFFFFFFFFu);
  at.OffsetHigh = static_cast<DWORD>(offset >> 32);
  return at;
}

int last_error() { return static_cast<int>(::GetLastError()); }

constexpr int kNameAttempts = 100;

}  // namespace

const int kDiskFull = ERROR_DISK_FULL;

Transfer read_at(FileHandle file, std::span<std::uint8_t> bytes, std::uint64_t offset) {
  OVERLAPPED at = at_offset(offset);
  DWORD got = 0;
  if (::ReadFile(handle_of(file), bytes.data(), static_cast<DWORD>(bytes.size()), &got, &at) != 0) return {got, 0};
  const int error = last_error();
  return {0, error == ERROR_HANDLE_EOF ? 0 : error};
}

Transfer write_at(FileHandle file, std::span<const std::uint8_t> bytes, std::uint64_t offset) {
  OVERLAPPED at = at_offset(offset);
  DWORD put = 0;
  if (::WriteFile(handle_of(file), bytes.data(), static_cast<DWORD>(bytes.size()), &put, &at) != 0) return {put, 0};
  return {put, last_error()};
}

Transfer read_on(FileHandle stream, std::span<std::uint8_t> bytes) {
  DWORD got = 0;
  if (::ReadFile(handle_of(stream), bytes.data(), static_cast<DWORD>(bytes.size()), &got, nullptr) != 0) return {got, 0};
  const int error = last_error();
  return {0, error == ERROR_BROKEN_PIPE || error == ERROR_HANDLE_EOF ? 0 : error};  // the writer is done
}

Transfer write_on(FileHandle stream, std::span<const std::uint8_t> bytes) {
  DWORD put = 0;
  if (::WriteFile(handle_of(stream), bytes.data(), static_cast<DWORD>(bytes.size()), &put, nullptr) != 0) return {put, 0};
  return {put, last_error()};
}

int sync(FileHandle file) {
  if (::FlushFileBuffers(handle_of(file)) != 0) return 0;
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
  return ::SetFileInformationByHandle(handle_of(file), FileEndOfFileInfo, &end, sizeof end) != 0 ? 0 : last_error();
}

int close_handle(FileHandle file) { return ::CloseHandle(handle_of(file)) != 0 ? 0 : last_error(); }

int create_temporary(const std::string& path, std::string& temporary, FileHandle& file) {
  const std::string stem =
      directory_of(path) + "/." + file_name_of(path) + "." + std::to_string(::GetCurrentProcessId()) + ".";
  for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
    temporary = stem + std::to_string(attempt);
    HANDLE created = ::CreateFileW(to_utf16(temporary).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                   FILE_ATTRIBUTE_NORMAL, nullptr);
    if (created != INVALID_HANDLE_VALUE) {
      file = reinterpret_cast<FileHandle>(created);
      return 0;
    }
    if (::GetLastError() != ERROR_FILE_EXISTS) return last_error();
  }
  return ERROR_FILE_EXISTS;
}

int rename_over(const std::string& from, const std::string& to) {
  const bool moved = ::MoveFileExW(to_utf16(from).c_str(), to_utf16(to).c_str(),
                                   MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
  return moved ? 0 : last_error();
}

// MOVEFILE_WRITE_THROUGH has handed the rename to the disk already.
int sync_directory(const std::string&, const std::function<int(FileHandle)>&) { return 0; }

void remove_file(const std::string& path) { ::DeleteFileW(to_utf16(path).c_str()); }

std::string words_of(int error) { return system_words_of(static_cast<unsigned long>(error)); }

}  // namespace kistwart::file_calls
