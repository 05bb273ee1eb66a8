#pragma once
// The savegame's base file: eight records of 292 bytes, base n at byte (n - 1) x 292, no header.

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <utility>

#include "platform/error.h"
#include "savegame/base_record.h"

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

// What the path of an open base file names now. Another program (the game, a sync tool, cp and
// mv) may have replaced or deleted the file since it was opened.
enum class PathState {
  kOpenedFile,  // the file this BaseFile has open
  kReplaced,    // another file: reopen() opens it
  kGone,        // no file: reopen() creates it anew, empty
};

class BaseFile {
 public:
  enum class Access { kReadWrite, kWriteOnly, kReadOnly };

  // Opens GAME_<savegame>/BASE.DAT below `game_directory`, both names found in any case; a missing
  // file is created empty. The first access granted of read-write, write-only, read-only stays.
  static BaseFile open(int savegame, const std::string& game_directory = ".");

  BaseFile(BaseFile&& other) noexcept;
  BaseFile& operator=(BaseFile&& other) noexcept;
  BaseFile(const BaseFile&) = delete;
  BaseFile& operator=(const BaseFile&) = delete;
  ~BaseFile();

  // The record of base `base_number` (1-8); a record the file ends inside is filled up with zeros.
  void read(int base_number, BaseRecord& record) const;
  // The record of base `base_number`; the file grows as needed. Saved only when the record, synced, reads back as meant.
  // A failure after the first byte puts the record's old bytes (and the file's old length) back:
  // its detail ends "(base n not saved)" when that worked, else "(base n partly written)". With
  // write-only access the record can be neither kept nor read back: it is written and synced.
  void write(int base_number, const BaseRecord& record) const;
  void close();

  // Before a save: the file the path names now, found as open() finds it.
  PathState path_state() const;
  // The record of base `base_number` in the file the path names now, whichever it is; nothing when there is none. Against
  // the record as read or last saved, it tells a record another program changed.
  std::optional<BaseRecord> read_at_path(int base_number) const;
  // Opens the file the path names now in place of this one, found and opened as open() does (a file
  // gone is created anew), and keeps its name as found. The save calls stay.
  void reopen();

  void use_save_calls(SaveCalls calls) { calls_ = std::move(calls); }

  const std::string& path() const { return path_; }
  // The file as found, relative to the game directory: GAME_1/BASE.DAT, game_3/base.dat.
  std::string name() const;
  Access access() const { return access_; }

 private:
  // Where open() found the file: the savegame and the game directory it is found in again.
  struct Origin {
    int savegame = 0;
    std::string game_directory;
  };

  BaseFile(FileHandle fd, std::string path, Access access, Origin origin);

  FileHandle fd_ = -1;
  std::string path_;
  Access access_ = Access::kReadWrite;
  Origin origin_;
  std::optional<FileIdentity> identity_;  // none where the system could not tell
  SaveCalls calls_ = SaveCalls::of_system();
};

// How the system's error numbers (errno on POSIX, GetLastError() on Windows) read as the
// program's messages: when opening, and when reading or writing.
ErrorCode open_error(int error_number);
ErrorCode transfer_error(int error_number);

}  // namespace kistwart
