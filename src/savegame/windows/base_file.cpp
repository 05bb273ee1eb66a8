#include "savegame/base_file.h"

#include <optional>
#include <string>
#include <string_view>

#include <windows.h>

#include "platform/windows/win32_text.h"
#include "savegame/base_file_calls.h"
#include "savegame/savegame_lookup.h"

namespace kistwart {
namespace {

// Shared with every other reader and writer, as a POSIX open is: the game may hold it open too.
constexpr DWORD kShared = FILE_SHARE_READ | FILE_SHARE_WRITE;

HANDLE handle_of(FileHandle fd) { return reinterpret_cast<HANDLE>(fd); }

DWORD attributes(const std::string& path) { return ::GetFileAttributesW(to_utf16(path).c_str()); }

bool is_denial(DWORD error) { return error == ERROR_ACCESS_DENIED || error == ERROR_WRITE_PROTECT; }

DWORD desired_access(BaseFile::Access access) {
  switch (access) {
    case BaseFile::Access::kReadWrite: return GENERIC_READ | GENERIC_WRITE;
    case BaseFile::Access::kWriteOnly: return GENERIC_WRITE;
    case BaseFile::Access::kReadOnly: return GENERIC_READ;
  }
  return GENERIC_READ;
}

// Read-write, then write-only, then read-only, each only after the one before was denied.
// Returns the handle, or INVALID_HANDLE_VALUE with the last refusal's error set.
HANDLE open_with_fallback(const std::string& path, BaseFile::Access& granted) {
  const std::wstring name = to_utf16(path);
  for (auto access : {BaseFile::Access::kReadWrite, BaseFile::Access::kWriteOnly, BaseFile::Access::kReadOnly}) {
    HANDLE file = ::CreateFileW(name.c_str(), desired_access(access), kShared, nullptr, OPEN_EXISTING,
                                FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file != INVALID_HANDLE_VALUE) {
      granted = access;
      return file;
    }
    if (!is_denial(::GetLastError())) break;
  }
  return INVALID_HANDLE_VALUE;
}

// Failures of the drive or the device, the same when opening and when reading or writing.
std::optional<ErrorCode> device_error(int error) {
  switch (error) {
    case ERROR_NOT_READY: return ErrorCode::kDiskNotReady;
    case ERROR_CRC:
    case ERROR_SEEK:
    case ERROR_SECTOR_NOT_FOUND: return ErrorCode::kDiskMediaError;
    case ERROR_WRITE_FAULT:
    case ERROR_READ_FAULT:
    case ERROR_GEN_FAILURE:
    case ERROR_IO_DEVICE: return ErrorCode::kDeviceIoError;
    case ERROR_BAD_UNIT:
    case ERROR_DEV_NOT_EXIST:
    case ERROR_BAD_NETPATH:
    case ERROR_NETNAME_DELETED:
    case ERROR_DEVICE_NOT_CONNECTED: return ErrorCode::kDeviceUnavailable;
    default: return std::nullopt;
  }
}

ErrorCode create_error(DWORD error) {
  switch (error) {
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
    case ERROR_TOO_MANY_OPEN_FILES: return ErrorCode::kTooManyFiles;
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND: return ErrorCode::kPathNotFound;
    default: return device_error(static_cast<int>(error)).value_or(ErrorCode::kPathFileAccessError);
  }
}

// The error whose words the plain line quotes under the report `code`: a file not found on the way
// to a path not found is told as that path (wine says "File not found" where Windows says path).
DWORD as_reported(ErrorCode code, DWORD error) {
  return code == ErrorCode::kPathNotFound && error == ERROR_FILE_NOT_FOUND ? ERROR_PATH_NOT_FOUND : error;
}

// The game directory as the user knows it, for a message: its full path where the system has one.
std::string full_path(const std::string& directory) {
  wchar_t full[MAX_PATH];
  const DWORD length = ::GetFullPathNameW(to_utf16(directory).c_str(), MAX_PATH, full, nullptr);
  if (length == 0 || length >= MAX_PATH) return directory;
  return to_utf8(std::wstring_view(full, length));
}

}  // namespace

ErrorCode open_error(int error) {
  switch (error) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_NAME:
    case ERROR_BAD_PATHNAME:
    case ERROR_FILENAME_EXCED_RANGE:
    case ERROR_DIRECTORY: return ErrorCode::kPathNotFound;
    case ERROR_TOO_MANY_OPEN_FILES: return ErrorCode::kTooManyFiles;
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION: return ErrorCode::kPermissionDenied;
    default: return device_error(error).value_or(ErrorCode::kPathFileAccessError);
  }
}

ErrorCode transfer_error(int error) {
  switch (error) {
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
    case ERROR_FILE_TOO_LARGE: return ErrorCode::kDiskFull;
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
    case ERROR_WRITE_PROTECT: return ErrorCode::kPermissionDenied;
    default: return device_error(error).value_or(ErrorCode::kPathFileAccessError);
  }
}

BaseFile BaseFile::open(int savegame, const std::string& game_directory) {
  const SavegameFound found = find_savegame(savegame, game_directory);
  const std::string directory_name = savegame_directory_name(savegame);
  if (!found.directory) {
    const DWORD kind = attributes(game_directory + "/" + directory_name);
    const DWORD error = kind == INVALID_FILE_ATTRIBUTES ? ::GetLastError() : ERROR_DIRECTORY;
    throw RuntimeError(ErrorCode::kPathNotFound, "cannot open " + directory_name + " in " + full_path(game_directory) +
                                                     ": " + system_words_of(as_reported(ErrorCode::kPathNotFound, error)));
  }

  const std::string name = directory_name + "/" + std::string(kBaseFileName);
  const std::string path = game_directory + "/" + name;
  const bool existed = found.base_file.has_value();
  if (!existed) {
    // Created empty and closed at once; an existing file is never truncated or made anew.
    HANDLE created = ::CreateFileW(to_utf16(path).c_str(), GENERIC_WRITE, kShared, nullptr, CREATE_NEW,
                                   FILE_ATTRIBUTE_NORMAL, nullptr);
    const DWORD error = ::GetLastError();
    if (created == INVALID_HANDLE_VALUE && error != ERROR_FILE_EXISTS) {
      const ErrorCode code = create_error(error);
      throw RuntimeError(code, file_calls::failure("create", name, static_cast<int>(as_reported(code, error))));
    }
    if (created != INVALID_HANDLE_VALUE) ::CloseHandle(created);
  }
  Access granted = Access::kReadWrite;
  HANDLE file = open_with_fallback(path, granted);
  if (file == INVALID_HANDLE_VALUE) {
    const DWORD error = ::GetLastError();
    const ErrorCode code = !existed && error == ERROR_FILE_NOT_FOUND ? ErrorCode::kFileNotFound
                                                                    : open_error(static_cast<int>(error));
    throw RuntimeError(code, file_calls::failure("open", name, static_cast<int>(as_reported(code, error))));
  }
  return BaseFile(reinterpret_cast<FileHandle>(file), path, granted, {savegame, game_directory});
}

namespace file_calls {

std::optional<FileIdentity> identity_of(FileHandle file) {
  BY_HANDLE_FILE_INFORMATION info{};
  if (::GetFileInformationByHandle(handle_of(file), &info) == 0) return std::nullopt;
  return FileIdentity{info.dwVolumeSerialNumber, (std::uint64_t{info.nFileIndexHigh} << 32) | info.nFileIndexLow};
}

int identity_at(const std::string& path, FileIdentity& found) {
  // Opened for its attributes alone, in every sharing mode: no other program is disturbed.
  HANDLE file = ::CreateFileW(to_utf16(path).c_str(), FILE_READ_ATTRIBUTES, kShared | FILE_SHARE_DELETE, nullptr,
                              OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return static_cast<int>(::GetLastError());
  const auto identity = identity_of(reinterpret_cast<FileHandle>(file));
  const DWORD error = identity ? ERROR_SUCCESS : ::GetLastError();
  ::CloseHandle(file);
  if (identity) found = *identity;
  return static_cast<int>(error);
}

int open_for_reading(const std::string& path, FileHandle& file) {
  HANDLE opened = ::CreateFileW(to_utf16(path).c_str(), GENERIC_READ, kShared, nullptr, OPEN_EXISTING,
                                FILE_ATTRIBUTE_NORMAL, nullptr);
  if (opened == INVALID_HANDLE_VALUE) return static_cast<int>(::GetLastError());
  file = reinterpret_cast<FileHandle>(opened);
  return 0;
}

bool is_missing(int error) { return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND; }

// A handle refuses an access it was not opened with as any other refusal: nothing more to tell.
int reason(const std::string&, bool, int error) { return error; }

}  // namespace file_calls

}  // namespace kistwart
