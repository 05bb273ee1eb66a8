#include "savegame/base_file.h"

#include <cerrno>
#include <cstdlib>
#include <optional>
#include <string_view>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "savegame/base_file_calls.h"
#include "savegame/savegame_lookup.h"

namespace kistwart {
namespace {

bool is_denial(int error_number) {
  return error_number == EACCES || error_number == EPERM || error_number == EROFS;
}

int open_flags(BaseFile::Access access) {
  switch (access) {
    case BaseFile::Access::kReadWrite: return O_RDWR;
    case BaseFile::Access::kWriteOnly: return O_WRONLY;
    case BaseFile::Access::kReadOnly: return O_RDONLY;
  }
  return O_RDONLY;
}

// Read-write, then write-only, then read-only, each only after the one before was denied.
// Returns the descriptor, or -1 with errno set by the last refusal.
int open_with_fallback(const std::string& path, BaseFile::Access& granted) {
  for (auto access : {BaseFile::Access::kReadWrite, BaseFile::Access::kWriteOnly, BaseFile::Access::kReadOnly}) {
    int fd = ::open(path.c_str(), open_flags(access) | O_CLOEXEC | O_NOCTTY);
    if (fd >= 0) {
      granted = access;
      return fd;
    }
    if (!is_denial(errno)) return -1;
  }
  return -1;
}

ErrorCode create_error(int error_number) {
  switch (error_number) {
    case ENOSPC:
    case EDQUOT:
    case EMLINK:
    case EMFILE:
    case ENFILE: return ErrorCode::kTooManyFiles;
    case ENOENT:
    case ENOTDIR: return ErrorCode::kPathNotFound;
    default: return ErrorCode::kPathFileAccessError;
  }
}

FileIdentity identity(const struct stat& info) {
  return {static_cast<std::uint64_t>(info.st_dev), static_cast<std::uint64_t>(info.st_ino)};
}

// The game directory as the user knows it, for a message: its full path where the system has one.
std::string full_path(const std::string& directory) {
  char* resolved = ::realpath(directory.c_str(), nullptr);
  if (resolved == nullptr) return directory;
  std::string path(resolved);
  std::free(resolved);
  return path;
}

// Why the savegame directory at `path` is not there to be used.
int missing_directory_error(const std::string& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) != 0 ? errno : ENOTDIR;
}

}  // namespace

ErrorCode open_error(int error_number) {
  switch (error_number) {
    case ENOENT:
    case ENOTDIR:
    case ELOOP:
    case ENAMETOOLONG: return ErrorCode::kPathNotFound;
    case EMFILE:
    case ENFILE: return ErrorCode::kTooManyFiles;
    case ETXTBSY:
    case EBUSY:
    case EAGAIN: return ErrorCode::kPermissionDenied;
    case EIO: return ErrorCode::kDeviceIoError;
    case ENXIO:
    case ENODEV: return ErrorCode::kDeviceUnavailable;
    default: return ErrorCode::kPathFileAccessError;
  }
}

ErrorCode transfer_error(int error_number) {
  switch (error_number) {
    case ENOSPC:
    case EDQUOT:
    case EFBIG: return ErrorCode::kDiskFull;
    case EAGAIN:
    case EROFS:
    case ETXTBSY: return ErrorCode::kPermissionDenied;
    case EIO: return ErrorCode::kDeviceIoError;
    case ENXIO:
    case ENODEV: return ErrorCode::kDeviceUnavailable;
    default: return ErrorCode::kPathFileAccessError;
  }
}

BaseFile BaseFile::open(int savegame, const std::string& game_directory) {
  const SavegameFound found = find_savegame(savegame, game_directory);
  const std::string directory_name = savegame_directory_name(savegame);
  if (!found.directory) {
    const int error_number = missing_directory_error(game_directory + "/" + directory_name);
    throw RuntimeError(ErrorCode::kPathNotFound,
                       "cannot open " + directory_name + " in " + full_path(game_directory) + ": " +
                           system_words(error_number));
  }

  const bool existed = found.base_file.has_value();
  const std::string path = existed ? *found.base_file : *found.directory + "/" + std::string(kBaseFileName);
  const std::string name = path.substr(game_directory.size() + 1);
  if (!existed) {
    // Created empty and closed at once; an existing file is never truncated or made anew.
    int created = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, 0666);
    if (created < 0 && errno != EEXIST) {
      const int error_number = errno;
      // "create" only where no file was there: a directory that cannot be searched hides one.
      struct stat entry {};
      const bool absent = ::lstat(path.c_str(), &entry) != 0 && errno == ENOENT;
      throw RuntimeError(create_error(error_number),
                         file_calls::failure(absent ? "create" : "open", name, error_number));
    }
    if (created >= 0) ::close(created);
  }
  Access granted = Access::kReadWrite;
  int fd = open_with_fallback(path, granted);
  if (fd < 0) {
    const int error_number = errno;
    const ErrorCode code = !existed && error_number == ENOENT ? ErrorCode::kFileNotFound : open_error(error_number);
    throw RuntimeError(code, file_calls::failure("open", name, error_number));
  }
  return BaseFile(fd, path, granted, {savegame, game_directory});
}

namespace file_calls {

std::optional<FileIdentity> identity_of(FileHandle file) {
  struct stat info {};
  if (::fstat(static_cast<int>(file), &info) != 0) return std::nullopt;
  return identity(info);
}

int identity_at(const std::string& path, FileIdentity& found) {
  // The file a link leads to, as open() opens it.
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) return errno;
  found = identity(info);
  return 0;
}

int open_for_reading(const std::string& path, FileHandle& file) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) return errno;
  file = fd;
  return 0;
}

bool is_missing(int error) { return error == ENOENT || error == ENOTDIR; }

int reason(const std::string& path, bool writing, int error) {
  // A transfer through an access the file was not opened with fails with EBADF; the open that was
  // denied tells the user why.
  if (error != EBADF) return error;
  const int fd = ::open(path.c_str(), (writing ? O_WRONLY : O_RDONLY) | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) return errno;
  ::close(fd);
  return error;
}

}  // namespace file_calls

}  // namespace kistwart
