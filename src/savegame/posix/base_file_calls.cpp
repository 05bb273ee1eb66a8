// The transfers on an open base file, in POSIX calls.
#include "savegame/base_file_calls.h"

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kistwart::file_calls {
namespace {

int descriptor(FileHandle file) { return static_cast<int>(file); }

}  // namespace

const int kDiskFull = ENOSPC;

Transfer read_at(FileHandle file, std::span<std::uint8_t> bytes, std::uint64_t offset) {
  for (;;) {
    const ssize_t got = ::pread(descriptor(file), bytes.data(), bytes.size(), static_cast<off_t>(offset));
    if (got >= 0) return {static_cast<std::size_t>(got), 0};
    if (errno != EINTR) return {0, errno};
  }
}

Transfer write_at(FileHandle file, std::span<const std::uint8_t> bytes, std::uint64_t offset) {
  for (;;) {
    const ssize_t put = ::pwrite(descriptor(file), bytes.data(), bytes.size(), static_cast<off_t>(offset));
    if (put >= 0) return {static_cast<std::size_t>(put), 0};
    if (errno != EINTR) return {0, errno};
  }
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

std::string words_of(int error) { return system_words(error); }

}  // namespace kistwart::file_calls
