#pragma once
// The savegame's base file: eight records of 292 bytes, base n at byte (n - 1) x 292, no header.

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>

#include "platform/error.h"
#include "savegame/base_record.h"
#include "savegame/file_access.h"

namespace kistwart {

// What the path of an open base file names now. Another program (the game, a sync tool, cp and
// mv) may have replaced or deleted the file since it was opened.
enum class PathState {
  kOpenedFile,  // the file this BaseFile has open
  kReplaced,    // another file: reopen() opens it
  kGone,        // no file: reopen() creates it anew, empty
};

// The lock that tells one kistwart that another has the savegame open (an editor, an import).
enum class FileLock {
  kHeld,           // this BaseFile holds it
  kHeldElsewhere,  // another kistwart does: only one may write
  kNotHad,         // the system or the file system keeps no such lock: nothing is told
};

// One record of a write: what the writer read there, which the file must still hold, and what
// goes in its place.
struct RecordChange {
  int base_number = 1;
  BaseRecord read;
  BaseRecord written;
};

struct Tail;  // whole_file.h

// A save whose record another program wrote while it was saved: the record holds that program's
// bytes, not the save's, and nothing was put back over them.
class WrittenMeanwhile : public RuntimeError {
 public:
  using RuntimeError::RuntimeError;
};

// A BASE.DAT larger than this is no game's: only its eight records are read whole.
inline constexpr std::size_t kWholeFileLimit = 64 * 1024;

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
  // its detail ends "(base n not saved)" when that worked, else "(base n partly written)". A
  // record that reads back with bytes neither written nor there before is another program's:
  // nothing is put back, and WrittenMeanwhile says so. With write-only access the record can be
  // neither kept nor read back: it is written and synced.
  void write(int base_number, const BaseRecord& record) const;
  void close();

  // The file's bytes as read through this handle, for the backup and for a write of the whole
  // file: all of them, or only the eight records of a file larger than kWholeFileLimit.
  std::string read_all() const;
  // The changed records in one write of the whole file, so that no other program ever finds some
  // written and some not: under a temporary name in the file's directory (a link's target's),
  // synced, the file's mode kept, renamed over it, the directory synced. First the path must
  // still name this file and every changed record hold what was read; else RuntimeError says
  // which ("GAME_1/BASE.DAT changed by another program since it was read (base 2)") and nothing
  // is written. Afterwards this BaseFile has the new file open (and locked, where it held the lock).
  void write_records(std::span<const RecordChange> changes);
  // A file the path no longer names written anew whole: `content` (the file as read at start)
  // with the records in their places, nothing checked. Opened afterwards as write_records does.
  void write_anew(std::string_view content, std::span<const RecordChange> changes);

  // Takes the lock for as long as this BaseFile keeps the file open.
  FileLock try_lock();
  bool holds_lock() const { return locked_; }
  // Temporaries of writes into this file and its backup that a killed run left (".BASE.DAT.<process>.<n>"),
  // removed where that process is gone.
  void remove_leftovers() const;

  // Before a save: the file the path names now, found as open() finds it.
  PathState path_state() const;
  // The record of base `base_number` in the file the path names now, whichever it is; nothing when there is none. Against
  // the record as read or last saved, it tells a record another program changed.
  std::optional<BaseRecord> read_at_path(int base_number) const;
  // Opens the file the path names now in place of this one, found and opened as open() does (a file
  // gone is created anew), and keeps its name as found. The save calls stay, and so does the lock
  // where it was held and can be had on the new file.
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
  // `content` with the changed records in their places, then what `tail` carries, replaced whole.
  void write_whole(std::string_view content, std::span<const RecordChange> changes, Tail tail);

  FileHandle fd_ = -1;
  std::string path_;
  Access access_ = Access::kReadWrite;
  Origin origin_;
  std::optional<FileIdentity> identity_;  // none where the system could not tell
  SaveCalls calls_ = SaveCalls::of_system();
  bool locked_ = false;  // try_lock took the lock on fd_
};

}  // namespace kistwart
