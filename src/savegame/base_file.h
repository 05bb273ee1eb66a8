#pragma once
// The savegame's base file: eight records of 292 bytes, base n at byte (n - 1) x 292, no header.

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <utility>

#include "platform/error.h"

namespace kistwart {

inline constexpr std::size_t kRecordSize = 292;
inline constexpr int kBaseCount = 8;  // records in the file, bases 1 to 8

// One base as the file holds it. Multi-byte numbers are little-endian in the file.
struct BaseRecord {
  std::array<std::uint8_t, 16> name{};        // a first byte of zero: no base in this slot
  std::array<std::uint8_t, 80> facilities{};  // the base's buildings: carried through unchanged
  std::array<std::int16_t, 96> counts{};      // item counts, indexed like the item catalogue
  std::array<std::uint8_t, 4> tail{};         // not ours: carried through unchanged

  bool empty_slot() const { return name[0] == 0; }
  static BaseRecord from_bytes(std::span<const std::uint8_t, kRecordSize> bytes);
  std::array<std::uint8_t, kRecordSize> to_bytes() const;
};

// An open file as the system knows it: a descriptor on POSIX, a handle's value on Windows; -1 for
// none on both (a descriptor's and INVALID_HANDLE_VALUE's value).
using FileHandle = std::intptr_t;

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

  // Record n (1-8); a record the file ends inside is filled up with zeros.
  void read(int n, BaseRecord& record) const;
  // Record n; the file grows as needed.
  void write(int n, const BaseRecord& record) const;
  void close();

  const std::string& path() const { return path_; }
  // The file as found, relative to the game directory: GAME_1/BASE.DAT, game_3/base.dat.
  std::string name() const;
  Access access() const { return access_; }

 private:
  BaseFile(FileHandle fd, std::string path, Access access) : fd_(fd), path_(std::move(path)), access_(access) {}

  FileHandle fd_ = -1;
  std::string path_;
  Access access_ = Access::kReadWrite;
};

// How the system's error numbers (errno on POSIX, GetLastError() on Windows) read as the
// program's messages: when opening, and when reading or writing.
ErrorCode open_error(int error_number);
ErrorCode transfer_error(int error_number);

}  // namespace kistwart
