/*
 * Waits for descriptors to become readable or writable, by select() or poll() as the build
 * chooses. A wait clears the flags in the caller's span, hands the usable descriptors to the
 * system, then writes what it found back into the same entries. Callers pass a descriptor through
 * waitable() first, since the select() build skips those at or above FD_SETSIZE.
 */
#include "platform/posix/readiness.h"

#include <algorithm>
#include <cerrno>

#include <fcntl.h>
#include <unistd.h>

#if defined(__APPLE__) || defined(KISTWART_SELECT_WAITS)
#define KISTWART_WAITS_BY_SELECT 1
#include <sys/select.h>
#else
#include <poll.h>
#endif

namespace kistwart {

#if defined(KISTWART_WAITS_BY_SELECT)

bool wait_for(std::span<Watched> watched, int timeout_ms) {
  fd_set readable;
  fd_set writable;
  FD_ZERO(&readable);
  FD_ZERO(&writable);
  int top = -1;
  for (Watched& w : watched) {
    w.ready = w.closed = false;
    // waitable() keeps every descriptor waited on below the sets' end.
    if (w.fd < 0 || w.fd >= FD_SETSIZE) continue;
    FD_SET(w.fd, w.for_output ? &writable : &readable);
    top = std::max(top, w.fd);
  }
  // 2500 ms becomes 2 s and 500000 µs; a negative timeout passes a null pointer instead, so
  // select() blocks.
  timeval timeout{timeout_ms / 1000, static_cast<suseconds_t>(timeout_ms % 1000) * 1000};
  if (::select(top + 1, &readable, &writable, nullptr, timeout_ms < 0 ? nullptr : &timeout) < 0) {
    if (errno != EBADF) return false;
    // One of them is not open: told as poll() tells it, the others not ready.
    for (Watched& w : watched) w.closed = w.fd >= 0 && ::fcntl(w.fd, F_GETFD) < 0;
    return true;
  }
  for (Watched& w : watched) {
    if (w.fd >= 0 && w.fd < FD_SETSIZE) w.ready = FD_ISSET(w.fd, w.for_output ? &writable : &readable);
  }
  return true;
}

int waitable(int fd) {
  if (fd < FD_SETSIZE) return fd;
  const int low = ::fcntl(fd, F_DUPFD_CLOEXEC, 0);
  if (low < 0) return -1;
  if (low < FD_SETSIZE) return low;
  ::close(low);
  // Set after close(), which may change errno itself.
  errno = EMFILE;
  return -1;
}

#else

bool wait_for(std::span<Watched> watched, int timeout_ms) {
  constexpr std::size_t kMost = 4;
  pollfd fds[kMost];
  std::size_t count = 0;
  for (Watched& w : watched) {
    w.ready = w.closed = false;
    if (w.fd < 0 || count == kMost) continue;
    fds[count++] = {w.fd, static_cast<short>(w.for_output ? POLLOUT : POLLIN), 0};
  }
  if (::poll(fds, count, timeout_ms < 0 ? -1 : timeout_ms) < 0) return false;
  std::size_t at = 0;
  // `fds` is packed, so the same entries must be skipped in the same order: with descriptors -1,
  // 5, 7, the entry for 5 reads fds[0].
  for (Watched& w : watched) {
    if (w.fd < 0 || at == count) continue;
    const short got = fds[at++].revents;
    w.closed = (got & POLLNVAL) != 0;
    // A hang-up or an error is told by the read or write that follows.
    w.ready = !w.closed && (got & ((w.for_output ? POLLOUT : POLLIN) | POLLHUP | POLLERR)) != 0;
  }
  return true;
}

int waitable(int fd) { return fd; }

#endif

}  // namespace kistwart
