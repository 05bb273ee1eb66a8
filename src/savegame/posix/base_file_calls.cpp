// The transfers on an open file and the steps of a whole-file replace, in POSIX calls.
#include "savegame/base_file_calls.h"

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "savegame/whole_file.h"

namespace kistwart::file_calls {
namespace {

int descriptor(FileHandle file) { return static_cast<int>(file); }

constexpr int kNameAttempts = 100;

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

std::string words_of(int error) { return system_words(error); }

}  // namespace kistwart::file_calls
