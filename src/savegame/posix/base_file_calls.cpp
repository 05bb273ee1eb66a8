// The transfers on an open file and the steps of a whole-file replace, in POSIX calls.
#include "savegame/base_file_calls.h"

#include <array>
#include <cerrno>
#include <string_view>

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "savegame/path_parts.h"

namespace kistwart::file_calls {
namespace {

int descriptor(FileHandle file) { return static_cast<int>(file); }

constexpr int kNameAttempts = 100;
constexpr int kLinkHops = 40;  // as the system follows them before ELOOP
constexpr off_t kLockOffset = off_t{1} << 40;

// A transfer retried while a signal cuts it off before it moved anything.
template <typename Call>
Transfer transfer(Call call) {
  for (;;) {
    const ssize_t moved = call();
    if (moved >= 0) return {static_cast<std::size_t>(moved), 0};
    if (errno != EINTR) return {0, errno};
  }
}

}  // namespace

const int kDiskFull = ENOSPC;

Transfer read_at(FileHandle file, std::span<std::uint8_t> bytes, std::uint64_t offset) {
  return transfer([&] { return ::pread(descriptor(file), bytes.data(), bytes.size(), static_cast<off_t>(offset)); });
}

Transfer write_at(FileHandle file, std::span<const std::uint8_t> bytes, std::uint64_t offset) {
  return transfer([&] { return ::pwrite(descriptor(file), bytes.data(), bytes.size(), static_cast<off_t>(offset)); });
}

Transfer read_on(FileHandle stream, std::span<std::uint8_t> bytes) {
  return transfer([&] { return ::read(descriptor(stream), bytes.data(), bytes.size()); });
}

Transfer write_on(FileHandle stream, std::span<const std::uint8_t> bytes) {
  return transfer([&] { return ::write(descriptor(stream), bytes.data(), bytes.size()); });
}

int sync(FileHandle file) {
#if defined(__APPLE__)
  // macOS's fsync leaves the data in the drive's cache; F_FULLFSYNC does not, where it is had.
  int result = ::fcntl(descriptor(file), F_FULLFSYNC);
  if (result != 0) result = ::fsync(descriptor(file));
#elif defined(_POSIX_SYNCHRONIZED_IO) && _POSIX_SYNCHRONIZED_IO > 0
  const int result = ::fdatasync(descriptor(file));
#else
  const int result = ::fsync(descriptor(file));
#endif
  return result == 0 || errno == EINVAL || errno == EROFS ? 0 : errno;
}

int size_of(FileHandle file, std::uint64_t& size) {
  struct stat info {};
  if (::fstat(descriptor(file), &info) != 0) return errno;
  size = static_cast<std::uint64_t>(info.st_size);
  return 0;
}

int set_size(FileHandle file, std::uint64_t size) {
  while (::ftruncate(descriptor(file), static_cast<off_t>(size)) != 0) {
    if (errno != EINTR) return errno;
  }
  return 0;
}

int close_handle(FileHandle file) {
  // After EINTR the descriptor is closed all the same (Linux, the BSDs): no second try.
  return ::close(descriptor(file)) == 0 || errno == EINTR ? 0 : errno;
}

int create_temporary(const std::string& path, std::string& temporary, FileHandle& file) {
  const std::string stem = directory_of(path) + "/." + file_name_of(path) + "." + std::to_string(::getpid()) + ".";
  for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
    temporary = stem + std::to_string(attempt);
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, 0666);
    if (fd >= 0) {
      file = fd;
      return 0;
    }
    if (errno != EEXIST) return errno;
  }
  return EEXIST;
}

const bool kRenameNeedsTargetClosed = false;

int rename_over(const std::string& from, const std::string& to) {
  return ::rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
}

int sync_directory(const std::string& directory, const std::function<int(FileHandle)>& sync) {
  const int fd = ::open(directory.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) return 0;  // a directory that cannot be opened still holds the file whole
  const int error = sync(fd);
  ::close(fd);
  return error;
}

void remove_file(const std::string& path) { ::unlink(path.c_str()); }

int facts_of(const std::string& path, FileFacts& facts) {
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) {
    if (errno != ENOENT) return errno;
    facts = {};
    return 0;
  }
  facts.kind = S_ISREG(info.st_mode)                          ? FileKind::kRegular
               : S_ISFIFO(info.st_mode) || S_ISCHR(info.st_mode) ? FileKind::kStream
               : S_ISDIR(info.st_mode)                        ? FileKind::kDirectory
                                                              : FileKind::kOther;
  facts.mode = static_cast<std::uint32_t>(info.st_mode & 07777);
  facts.identity = FileIdentity{static_cast<std::uint64_t>(info.st_dev), static_cast<std::uint64_t>(info.st_ino)};
  return 0;
}

std::string link_target(const std::string& path) {
  std::string at = path;
  for (int hop = 0; hop < kLinkHops; ++hop) {
    std::array<char, 4096> target{};
    const ssize_t length = ::readlink(at.c_str(), target.data(), target.size());
    if (length <= 0 || static_cast<std::size_t>(length) >= target.size()) return at;  // not a link (or none to follow)
    const std::string next(target.data(), static_cast<std::size_t>(length));
    at = next.starts_with('/') ? next : directory_of(at) + "/" + next;
  }
  return at;
}

int set_mode(FileHandle file, std::uint32_t mode) {
  return ::fchmod(descriptor(file), static_cast<mode_t>(mode)) == 0 ? 0 : errno;
}

int open_for_writing(const std::string& path, FileHandle& file) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) return errno;
  file = fd;
  return 0;
}

FileHandle standard_output() { return STDOUT_FILENO; }

int lock(FileHandle file, bool exclusive) {
#if defined(F_OFD_SETLK)
  // One byte far past the records: a program that locks the records it writes is not in the way.
  struct flock range {};
  range.l_type = static_cast<short>(exclusive ? F_WRLCK : F_RDLCK);
  range.l_whence = SEEK_SET;
  range.l_start = kLockOffset;
  range.l_len = 1;
  if (::fcntl(descriptor(file), F_OFD_SETLK, &range) == 0) return 0;
  if (errno != EINVAL) return errno;  // else a kernel or file system without these locks
#else
  (void)exclusive;
#endif
  return ::flock(descriptor(file), LOCK_EX | LOCK_NB) == 0 ? 0 : errno;
}

bool is_held_elsewhere(int error) { return error == EAGAIN || error == EACCES || error == EWOULDBLOCK; }

std::vector<std::string> entries_of(const std::string& directory) {
  std::vector<std::string> names;
  if (DIR* dir = ::opendir(directory.c_str())) {
    while (const dirent* entry = ::readdir(dir)) {
      const std::string_view name(entry->d_name);
      if (name != "." && name != "..") names.emplace_back(name);
    }
    ::closedir(dir);
  }
  return names;
}

unsigned long this_process() { return static_cast<unsigned long>(::getpid()); }

bool process_gone(unsigned long process) {
  return process > 0 && ::kill(static_cast<pid_t>(process), 0) != 0 && errno == ESRCH;
}

std::string words_of(int error) { return system_words(error); }

}  // namespace kistwart::file_calls
