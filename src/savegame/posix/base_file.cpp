#include "savegame/base_file.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <initializer_list>
#include <optional>
#include <string_view>
#include <utility>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kistwart {
namespace {

bool same_ignoring_case(std::string_view a, std::string_view b) {
  auto lower = [](unsigned char c) { return c >= 'A' && c <= 'Z' ? c + 32 : c; };
  return a.size() == b.size() &&
         std::equal(a.begin(), a.end(), b.begin(), [&](char x, char y) {
           return lower(static_cast<unsigned char>(x)) == lower(static_cast<unsigned char>(y));
         });
}

bool is_directory(const std::string& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// An entry of the directory, whatever it is: a dangling symlink is there too, and a new file
// beside it would shadow it.
bool is_entry(const std::string& path) {
  struct stat info {};
  return ::lstat(path.c_str(), &info) == 0;
}

// The entry of `directory` with this name in any case: the preferred spellings first, then the
// alphabetically first other spelling, so that the choice never depends on the directory's order.
std::optional<std::string> find_entry(const std::string& directory, std::string_view name,
                                      std::initializer_list<std::string_view> preferred,
                                      bool (*accept)(const std::string&)) {
  for (std::string_view spelling : preferred) {
    std::string path = directory + "/" + std::string(spelling);
    if (accept(path)) return path;
  }
  std::optional<std::string> best;
  if (DIR* dir = ::opendir(directory.c_str())) {
    while (const dirent* entry = ::readdir(dir)) {
      std::string_view candidate(entry->d_name);
      if (!same_ignoring_case(candidate, name)) continue;
      std::string path = directory + "/" + std::string(candidate);
      if (accept(path) && (!best || path < *best)) best = path;
    }
    ::closedir(dir);
  }
  return best;
}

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

// Hands the written data to the disk itself, not only to the system's cache.
int sync_to_disk(int fd) {
#if defined(__APPLE__)
  // macOS's fsync leaves the data in the drive's cache; F_FULLFSYNC does not, where it is had.
  if (::fcntl(fd, F_FULLFSYNC) == 0) return 0;
  return ::fsync(fd);
#elif defined(_POSIX_SYNCHRONIZED_IO) && _POSIX_SYNCHRONIZED_IO > 0
  return ::fdatasync(fd);
#else
  return ::fsync(fd);
#endif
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

// A transfer through an access the file was not opened with fails with EBADF; the open that was
// denied tells the user why.
int transfer_error_number(const std::string& path, int denied_flags, int error_number) {
  if (error_number != EBADF) return error_number;
  int fd = ::open(path.c_str(), denied_flags | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) return errno;
  ::close(fd);
  return error_number;
}

std::string failure(std::string_view what, const std::string& name, int error_number) {
  return std::string(what) + " " + name + ": " + system_words(error_number);
}

std::string not_saved(const std::string& name, int n, int error_number) {
  return failure("cannot write", name, error_number) + " (base " + std::to_string(n) + " not saved)";
}

off_t record_offset(int n) { return static_cast<off_t>(n - 1) * static_cast<off_t>(kRecordSize); }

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
  const std::string directory_name = "GAME_" + std::to_string(savegame);
  auto directory = find_entry(game_directory, directory_name, {directory_name}, is_directory);
  if (!directory) {
    const int error_number = missing_directory_error(game_directory + "/" + directory_name);
    throw RuntimeError(ErrorCode::kPathNotFound,
                       "cannot open " + directory_name + " in " + full_path(game_directory) + ": " +
                           system_words(error_number));
  }

  std::string path;
  if (auto found = find_entry(*directory, "BASE.DAT", {"BASE.DAT", "base.dat"}, is_entry)) {
    path = *found;
  } else {
    path = *directory + "/BASE.DAT";
    const std::string name = path.substr(game_directory.size() + 1);
    // Created empty and closed at once; an existing file is never truncated or made anew.
    int created = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, 0666);
    if (created < 0 && errno != EEXIST) {
      const int error_number = errno;
      throw RuntimeError(create_error(error_number), failure("cannot create", name, error_number));
    }
    if (created >= 0) ::close(created);
    Access granted = Access::kReadWrite;
    int fd = open_with_fallback(path, granted);
    if (fd < 0) {
      const int error_number = errno;
      throw RuntimeError(error_number == ENOENT ? ErrorCode::kFileNotFound : open_error(error_number),
                         failure("cannot open", name, error_number));
    }
    return BaseFile(fd, path, granted);
  }

  Access granted = Access::kReadWrite;
  int fd = open_with_fallback(path, granted);
  if (fd < 0) {
    const int error_number = errno;
    throw RuntimeError(open_error(error_number),
                       failure("cannot open", path.substr(game_directory.size() + 1), error_number));
  }
  return BaseFile(fd, path, granted);
}

BaseFile::BaseFile(BaseFile&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)), path_(std::move(other.path_)), access_(other.access_) {}

BaseFile& BaseFile::operator=(BaseFile&& other) noexcept {
  if (this != &other) {
    if (fd_ >= 0) ::close(fd_);
    fd_ = std::exchange(other.fd_, -1);
    path_ = std::move(other.path_);
    access_ = other.access_;
  }
  return *this;
}

BaseFile::~BaseFile() {
  if (fd_ >= 0) ::close(fd_);
}

void BaseFile::read(int n, BaseRecord& record) const {
  std::array<std::uint8_t, kRecordSize> bytes{};
  const off_t offset = record_offset(n);
  std::size_t done = 0;
  while (done < kRecordSize) {
    ssize_t got = ::pread(fd_, bytes.data() + done, kRecordSize - done, offset + static_cast<off_t>(done));
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) {
      const int error_number = errno;
      throw RuntimeError(transfer_error(error_number),
                         failure("cannot read", name(), transfer_error_number(path_, O_RDONLY, error_number)) +
                             " (base " + std::to_string(n) + " not read)");
    }
    if (got == 0) break;  // the file ends inside the record: the rest stays zero
    done += static_cast<std::size_t>(got);
  }
  record = BaseRecord::from_bytes(bytes);
}

void BaseFile::write(int n, const BaseRecord& record) const {
  const auto bytes = record.to_bytes();
  const off_t offset = record_offset(n);
  std::size_t done = 0;
  while (done < kRecordSize) {
    ssize_t put = ::pwrite(fd_, bytes.data() + done, kRecordSize - done, offset + static_cast<off_t>(done));
    if (put < 0 && errno == EINTR) continue;
    if (put < 0) {
      const int error_number = errno;
      throw RuntimeError(transfer_error(error_number),
                         not_saved(name(), n, transfer_error_number(path_, O_WRONLY, error_number)));
    }
    if (put == 0) throw RuntimeError(ErrorCode::kDiskFull, not_saved(name(), n, ENOSPC));
    done += static_cast<std::size_t>(put);
  }
  // A saved base reaches the disk before the user goes on: a crash or a power cut cannot lose it.
  if (sync_to_disk(fd_) != 0 && errno != EINVAL && errno != EROFS) {
    const int error_number = errno;
    throw RuntimeError(transfer_error(error_number), not_saved(name(), n, error_number));
  }
}

void BaseFile::close() {
  if (fd_ < 0) return;
  int fd = std::exchange(fd_, -1);
  if (::close(fd) != 0 && errno != EINTR) {
    const int error_number = errno;
    throw RuntimeError(transfer_error(error_number), failure("cannot close", name(), error_number));
  }
}

}  // namespace kistwart
