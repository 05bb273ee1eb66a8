/*
 * Reads a file into memory, and replaces one by filling a new file beside it and renaming that
 * over the path. The order of a replacement matters: write, sync, close, rename, then sync the
 * directory, so that the path does not lead to new content before that content was handed to the
 * disk. The errno of a failed call is saved before cleanup can overwrite it, and its words end up
 * in the RuntimeError.
 */
#include "savegame/whole_file.h"

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/error.h"
#include "savegame/base_file.h"

namespace kistwart {
namespace {

constexpr int kNameAttempts = 100;

RuntimeError failure(ErrorCode code, std::string_view what, const std::string& path, int error_number) {
  return RuntimeError(code, std::string(what) + " " + path + ": " + system_words(error_number));
}

// Hands the written data to the disk itself, not only to the system's cache.
int sync_to_disk(int fd) {
#if defined(__APPLE__)
  if (::fcntl(fd, F_FULLFSYNC) == 0) return 0;
#endif
  return ::fsync(fd);
}

bool write_all(int fd, std::string_view content) {
  // A write may take fewer bytes than it was given, so the loop goes on with the rest. One that
  // takes none sets no errno and could repeat forever; it is reported as a full disk.
  while (!content.empty()) {
    const ssize_t put = ::write(fd, content.data(), content.size());
    if (put < 0 && errno == EINTR) continue;
    if (put < 0) return false;
    if (put == 0) {
      errno = ENOSPC;
      return false;
    }
    content.remove_prefix(static_cast<std::size_t>(put));
  }
  return true;
}

// A new file beside `path` that nobody else has: its descriptor, or -1 with errno set.
int create_temporary(const std::string& path, std::string& temporary) {
  // The same directory keeps the rename within one file system. For "saves/a.txt" in process 812
  // the first try is "saves/.a.txt.812.0".
  const std::string stem = directory_of(path) + "/." + file_name_of(path) + "." + std::to_string(::getpid()) + ".";
  for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
    temporary = stem + std::to_string(attempt);
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, 0666);
    // O_EXCL makes the test for a free name and its creation one step. Only a taken name is worth
    // another try; after the last one errno is still EEXIST.
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  return -1;
}

// The rename reaches the disk with the directory that holds it; a system that cannot sync a
// directory still has the file whole.
void sync_directory(const std::string& path) {
  const int fd = ::open(directory_of(path).c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

}  // namespace

std::string read_whole_file(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) {
    const int error_number = errno;
    throw failure(open_error(error_number), "cannot read", path, error_number);
  }
  std::string content;
  char buffer[16384];
  for (;;) {
    const ssize_t got = ::read(fd, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) {
      const int error_number = errno;
      ::close(fd);
      throw failure(transfer_error(error_number), "cannot read", path, error_number);
    }
    if (got == 0) break;
    content.append(buffer, static_cast<std::size_t>(got));
  }
  ::close(fd);
  return content;
}

void replace_file(const std::string& path, std::string_view content) {
  std::string temporary;
  const int fd = create_temporary(path, temporary);
  if (fd < 0) {
    const int error_number = errno;
    throw failure(open_error(error_number), "cannot write", path, error_number);
  }
  const bool written = write_all(fd, content) && sync_to_disk(fd) == 0;
  // Kept before close can change errno; it means something only when the write or the sync failed.
  const int error_number = errno;
  // The close stands first so that the descriptor is released even after a failed write. The
  // rename is reached only when everything before it succeeded.
  if (::close(fd) != 0 || !written || ::rename(temporary.c_str(), path.c_str()) != 0) {
    const int why = !written ? error_number : errno;
    ::unlink(temporary.c_str());
    throw failure(transfer_error(why), "cannot write", path, why);
  }
  sync_directory(path);
}

}  // namespace kistwart
