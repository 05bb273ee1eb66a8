#pragma once
// What the savegame's file code hands between its parts: an open file, which file a name stands
// for, what one call moved, the calls a write makes, and the program's words for the system's
// errors.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string>

#include "platform/error.h"

namespace kistwart {

// An open file as the system knows it: a descriptor on POSIX, a handle's value on Windows; -1 for
// none on both (a descriptor's and INVALID_HANDLE_VALUE's value).
using FileHandle = std::intptr_t;

// Which file a name stands for, whatever its name: device and inode on POSIX, the volume's serial
// number and the file index on Windows.
struct FileIdentity {
  std::uint64_t volume = 0;
  std::uint64_t index = 0;
  bool operator==(const FileIdentity&) const = default;
};

// What one call of the system moved: bytes, and the system's error number when it failed (0 else).
struct Transfer {
  std::size_t done = 0;
  int error = 0;
};

// The calls a write makes to put bytes into a file, hand them to the disk and put a whole new file
// in place. A test puts its own in (BaseFile::use_save_calls, replace_file) to see a sync after
// every write and before every rename, or to cut a write short.
struct SaveCalls {
  // One write at `offset`: it may take fewer bytes than given.
  std::function<Transfer(FileHandle, std::span<const std::uint8_t> bytes, std::uint64_t offset)> write;
  // 0, or the system's error number.
  std::function<int(FileHandle)> sync;
  // Renames a temporary over the file it stands in for: 0, or the system's error number.
  std::function<int(const std::string& from, const std::string& to)> rename;

  static SaveCalls of_system();
};

// How the system's error numbers (errno on POSIX, GetLastError() on Windows) read as the
// program's messages: when opening, and when reading or writing.
ErrorCode open_error(int error_number);
ErrorCode transfer_error(int error_number);

}  // namespace kistwart
