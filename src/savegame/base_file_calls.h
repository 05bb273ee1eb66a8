#pragma once
// What each system gives the savegame's shared file code (posix/ and windows/ base_file_calls.cpp
// and base_file.cpp). Error numbers are the system's own: errno on POSIX, GetLastError() on Windows.

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "savegame/base_record.h"
#include "savegame/file_access.h"

namespace kistwart::file_calls {

// The error a write that takes no byte stands for: the disk is full.
extern const int kDiskFull;

// One read at `offset`; the file's end reads as 0 bytes and no error.
Transfer read_at(FileHandle file, std::span<std::uint8_t> bytes, std::uint64_t offset);
Transfer write_at(FileHandle file, std::span<const std::uint8_t> bytes, std::uint64_t offset);
// One read or write where a stream stands (standard input and output, a pipe, a device).
Transfer read_on(FileHandle stream, std::span<std::uint8_t> bytes);
Transfer write_on(FileHandle stream, std::span<const std::uint8_t> bytes);
// Hands the written data to the disk itself, not only to the system's cache; a file that cannot be
// synced (a pipe, a read-only mount) is no failure. 0, or the error. The one sync of every write.
int sync(FileHandle file);
int size_of(FileHandle file, std::uint64_t& size);
int set_size(FileHandle file, std::uint64_t size);
int close_handle(FileHandle file);

// The file's identity, or none where the system cannot tell it.
std::optional<FileIdentity> identity_of(FileHandle file);
// The identity of the file at `path`: 0, or the error (is_missing() when there is none).
int identity_at(const std::string& path, FileIdentity& identity);
// Opens the file at `path` for reading alone: 0, or the error.
int open_for_reading(const std::string& path, FileHandle& file);
// The error says there is no file at the path.
bool is_missing(int error);

// A new file beside `path` that nobody else has, named for this process (".BASE.BAK.<process>.<n>"):
// 0 with the file open for writing, or the error.
int create_temporary(const std::string& path, std::string& temporary, FileHandle& file);
// Puts the file at `from` in place of the one at `to`, in one step: 0, or the error.
int rename_over(const std::string& from, const std::string& to);
// Whether a file that this process holds open must be closed before a rename over it (Windows).
extern const bool kRenameNeedsTargetClosed;
// Hands a rename in `directory` to the disk with `sync`, where the system can: 0, or the error.
int sync_directory(const std::string& directory, const std::function<int(FileHandle)>& sync);
void remove_file(const std::string& path);

// What kind of file a path names, its links followed.
enum class FileKind { kMissing, kRegular, kStream, kDirectory, kOther };  // kStream: a FIFO, a device
struct FileFacts {
  FileKind kind = FileKind::kMissing;
  std::uint32_t mode = 0;  // its rights, where the system has them
  std::optional<FileIdentity> identity;
};
// 0 with the facts (kMissing where nothing is there), or the error.
int facts_of(const std::string& path, FileFacts& facts);
// The path a chain of symbolic links at `path` ends at; `path` itself where it is none.
std::string link_target(const std::string& path);
// Gives a new file the rights of the one it replaces: 0, or the error.
int set_mode(FileHandle file, std::uint32_t mode);
// Opens an existing file (a FIFO, a device) to write into as it is: 0, or the error.
int open_for_writing(const std::string& path, FileHandle& file);
// This process's standard output.
FileHandle standard_output();

// The lock of one writer at a time, on the whole file or a byte far past any record: 0 once had,
// or the error; `exclusive` where the file is open for writing.
int lock(FileHandle file, bool exclusive);
// The error says that another holds the lock.
bool is_held_elsewhere(int error);

// The names in a directory, "." and ".." left out; none where it cannot be read.
std::vector<std::string> entries_of(const std::string& directory);
unsigned long this_process();
// No process of that number runs any longer.
bool process_gone(unsigned long process);

// The error to tell the user for a failed transfer: a refusal of an access the file was not opened
// with says why that access was denied, where the system can tell.
int reason(const std::string& path, bool writing, int error);
// The system's words for its error number.
std::string words_of(int error);

// Built on those, the same for every system (file_calls.cpp).

// All of `bytes`, one `write` after another, each given what is left and how much went before:
// 0, or the error (kDiskFull for a write that takes nothing); `written` tells how far it got.
using WriteCall = std::function<Transfer(std::span<const std::uint8_t> left, std::uint64_t done)>;
int write_all(const WriteCall& write, std::span<const std::uint8_t> bytes, std::size_t& written);

std::uint64_t record_offset(int base_number);
// The bytes of base `base_number`'s record as far as the file holds them, read to the end of the record or of the file.
Transfer read_record(FileHandle file, int base_number, std::span<std::uint8_t, kRecordSize> bytes);
// The file at `path` as the user knows it, relative to the game directory: GAME_1/BASE.DAT.
std::string name_in_game(const std::string& path);
// "cannot <what> GAME_1/BASE.DAT: <the system's words>"
std::string failure(const std::string& what, const std::string& name, int error);

}  // namespace kistwart::file_calls
