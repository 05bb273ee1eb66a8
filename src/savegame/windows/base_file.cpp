#include "savegame/base_file.h"

#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include <windows.h>

#include "platform/windows/win32_text.h"

namespace kistwart {
namespace {

// Shared with every other reader and writer, as a POSIX open is: the game may hold it open too.
constexpr DWORD kShared = FILE_SHARE_READ | FILE_SHARE_WRITE;

HANDLE handle_of(FileHandle fd) { return reinterpret_cast<HANDLE>(fd); }

DWORD attributes(const std::string& path) { return ::GetFileAttributesW(to_utf16(path).c_str()); }

bool is_directory(const std::string& path) {
  const DWORD found = attributes(path);
  return found != INVALID_FILE_ATTRIBUTES && (found & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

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

OVERLAPPED at_offset(int n, std::size_t done) {
  const auto offset = static_cast<std::uint64_t>(n - 1) * kRecordSize + done;
  OVERLAPPED at{};
  at.Offset = static_cast<DWORD>(offset & 0xFFFFFFFFu);
  at.OffsetHigh = static_cast<DWORD>(offset >> 32);
  return at;
}

std::string failure(std::string_view what, const std::string& name, DWORD error) {
  return std::string(what) + " " + name + ": " + system_words_of(error);
}

// A failed read, write, flush or close: the message for the error, with what was being done.
RuntimeError transfer_failure(std::string_view what, const std::string& name, DWORD error, std::string_view after = {}) {
  return RuntimeError(transfer_error(static_cast<int>(error)), failure(what, name, error) + std::string(after));
}

std::string not_saved(int n) { return " (base " + std::to_string(n) + " not saved)"; }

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

// The file system ignores case, so the names are opened as they are spelt. The paths are joined
// with '/', which the file calls take as well, so that they read as on every other system.
BaseFile BaseFile::open(int savegame, const std::string& game_directory) {
  const std::string directory_name = "GAME_" + std::to_string(savegame);
  const std::string directory = game_directory + "/" + directory_name;
  if (!is_directory(directory)) {
    const DWORD found = attributes(directory);
    const DWORD error = found == INVALID_FILE_ATTRIBUTES ? ::GetLastError() : ERROR_DIRECTORY;
    throw RuntimeError(ErrorCode::kPathNotFound, "cannot open " + directory_name + " in " + full_path(game_directory) +
                                                     ": " + system_words_of(error));
  }

  const std::string name = directory_name + "/BASE.DAT";
  const std::string path = game_directory + "/" + name;
  const bool existed = attributes(path) != INVALID_FILE_ATTRIBUTES;
  if (!existed) {
    // Created empty and closed at once; an existing file is never truncated or made anew.
    HANDLE created = ::CreateFileW(to_utf16(path).c_str(), GENERIC_WRITE, kShared, nullptr, CREATE_NEW,
                                   FILE_ATTRIBUTE_NORMAL, nullptr);
    const DWORD error = ::GetLastError();
    if (created == INVALID_HANDLE_VALUE && error != ERROR_FILE_EXISTS) {
      throw RuntimeError(create_error(error), failure("cannot create", name, error));
    }
    if (created != INVALID_HANDLE_VALUE) ::CloseHandle(created);
  }
  Access granted = Access::kReadWrite;
  HANDLE file = open_with_fallback(path, granted);
  if (file == INVALID_HANDLE_VALUE) {
    const DWORD error = ::GetLastError();
    const ErrorCode code = !existed && error == ERROR_FILE_NOT_FOUND ? ErrorCode::kFileNotFound
                                                                    : open_error(static_cast<int>(error));
    throw RuntimeError(code, failure("cannot open", name, error));
  }
  return BaseFile(reinterpret_cast<FileHandle>(file), path, granted);
}

BaseFile::BaseFile(BaseFile&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)), path_(std::move(other.path_)), access_(other.access_) {}

BaseFile& BaseFile::operator=(BaseFile&& other) noexcept {
  if (this != &other) {
    if (fd_ != -1) ::CloseHandle(handle_of(fd_));
    fd_ = std::exchange(other.fd_, -1);
    path_ = std::move(other.path_);
    access_ = other.access_;
  }
  return *this;
}

BaseFile::~BaseFile() {
  if (fd_ != -1) ::CloseHandle(handle_of(fd_));
}

void BaseFile::read(int n, BaseRecord& record) const {
  std::array<std::uint8_t, kRecordSize> bytes{};
  std::size_t done = 0;
  while (done < kRecordSize) {
    OVERLAPPED at = at_offset(n, done);
    DWORD got = 0;
    if (::ReadFile(handle_of(fd_), bytes.data() + done, static_cast<DWORD>(kRecordSize - done), &got, &at) == 0) {
      const DWORD error = ::GetLastError();
      if (error == ERROR_HANDLE_EOF) break;
      throw transfer_failure("cannot read", name(), error, " (base " + std::to_string(n) + " not read)");
    }
    if (got == 0) break;  // the file ends inside the record: the rest stays zero
    done += got;
  }
  record = BaseRecord::from_bytes(bytes);
}

void BaseFile::write(int n, const BaseRecord& record) const {
  const auto bytes = record.to_bytes();
  std::size_t done = 0;
  while (done < kRecordSize) {
    OVERLAPPED at = at_offset(n, done);
    DWORD put = 0;
    if (::WriteFile(handle_of(fd_), bytes.data() + done, static_cast<DWORD>(kRecordSize - done), &put, &at) == 0) {
      throw transfer_failure("cannot write", name(), ::GetLastError(), not_saved(n));
    }
    if (put == 0) throw transfer_failure("cannot write", name(), ERROR_DISK_FULL, not_saved(n));
    done += put;
  }
  // A saved base reaches the disk before the user goes on: a crash or a power cut cannot lose it.
  if (::FlushFileBuffers(handle_of(fd_)) == 0 && ::GetLastError() != ERROR_INVALID_FUNCTION) {
    throw transfer_failure("cannot write", name(), ::GetLastError(), not_saved(n));
  }
}

void BaseFile::close() {
  if (fd_ == -1) return;
  HANDLE file = handle_of(std::exchange(fd_, -1));
  if (::CloseHandle(file) == 0) throw transfer_failure("cannot close", name(), ::GetLastError());
}

}  // namespace kistwart
