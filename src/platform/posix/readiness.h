#pragma once
// Waits on descriptors: poll() where it works on terminals, select() where it does not (macOS),
// whose sets end at FD_SETSIZE, so that every descriptor waited on must lie below it.

#include <span>

namespace kistwart {

// One descriptor a wait watches, for reading or for writing, and what the wait found.
struct Watched {
  int fd = -1;  // -1 is left out
  bool for_output = false;
  bool ready = false;   // readable (a hang-up or an error reads as readable) or writable
  bool closed = false;  // not an open descriptor
};

// Waits up to `timeout_ms` (-1: as long as it takes) until one of `watched` is ready; false with
// errno set where the wait itself failed (EINTR for a signal).
bool wait_for(std::span<Watched> watched, int timeout_ms);

// `fd` where a wait can watch it, else a duplicate of it that a wait can watch (the caller closes
// it), else -1 with errno set.
int waitable(int fd);

}  // namespace kistwart
