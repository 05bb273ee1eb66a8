#pragma once
// One record written in place, for SAVE Base: written through the save calls, read back and
// told apart (as written, cut short, or another program's), and its old bytes put back where a
// save fails part-way.

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "savegame/base_record.h"
#include "savegame/file_access.h"

namespace kistwart::record_write {

// What the file held of a record before a save, to put back if the save fails.
struct OldRecord {
  std::array<std::uint8_t, kRecordSize> bytes{};
  std::size_t held = 0;       // bytes of the record within the file
  std::uint64_t file_size = 0;
};

// All of `bytes` at `offset`, through the save calls: 0, or the error.
int write_at_offset(const SaveCalls& calls, FileHandle file, std::span<const std::uint8_t> bytes, std::uint64_t offset,
                    std::size_t& written);

// What a whole record written reads back as.
enum class ReadBack { kAsWritten, kCutShort, kOtherProgram };

// A byte that neither the write nor the record before it holds, or a record cut off, came from
// another program writing meanwhile: putting the old bytes back would undo its work, and ours.
// Bytes each of which is written or old are a write the system took only in part.
ReadBack read_back(FileHandle file, int base_number, std::span<const std::uint8_t, kRecordSize> written,
                   const OldRecord& old, Transfer& got);

// Puts back the old bytes of the first `changed` bytes of the record and the file's old length,
// synced and read back: true when the file then holds what it held before the save.
bool put_back(const SaveCalls& calls, FileHandle file, int base_number, const OldRecord& old, std::size_t changed);

}  // namespace kistwart::record_write
