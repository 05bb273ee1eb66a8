// SAVE Base: a record is saved only once it has reached the disk and reads back as meant; a save
// that fails part-way leaves the record as it was, where the file lets it.
#include <algorithm>
#include <optional>

#include "savegame/base_file.h"
#include "savegame/base_file_calls.h"

namespace kistwart {

using namespace file_calls;

namespace {

// What the file held of a record before a save, to put back if the save fails.
struct OldRecord {
  std::array<std::uint8_t, kRecordSize> bytes{};
  std::size_t held = 0;       // bytes of the record within the file
  std::uint64_t file_size = 0;
};

// Why a save failed: the message, and the plain words without the ending that says what became of
// the record.
struct SaveFailure {
  ErrorCode code;
  std::string detail;
};

// All of `bytes` at `offset`, through the save calls. None, or the failure's error number.
std::optional<int> write_all(const SaveCalls& calls, FileHandle file, std::span<const std::uint8_t> bytes,
                             std::uint64_t offset, std::size_t& written) {
  written = 0;
  while (written < bytes.size()) {
    const Transfer put = calls.write(file, bytes.subspan(written), offset + written);
    written += put.done;
    if (put.error != 0) return put.error;
    if (put.done == 0) return kDiskFull;
  }
  return std::nullopt;
}

// The record of base `base_number` holds exactly these bytes: the file ends after them unless they are the whole record.
bool reads_back(FileHandle file, int base_number, std::span<const std::uint8_t> expected, Transfer& got) {
  std::array<std::uint8_t, kRecordSize> bytes{};
  got = read_record(file, base_number, bytes);
  return got.error == 0 && got.done == expected.size() &&
         std::equal(expected.begin(), expected.end(), bytes.begin());
}

// Puts back the old bytes of the first `changed` bytes of the record and the file's old length,
// synced and read back: true when the file then holds what it held before the save.
bool put_back(const SaveCalls& calls, FileHandle file, int base_number, const OldRecord& old, std::size_t changed) {
  const std::span<const std::uint8_t> held(old.bytes.data(), old.held);
  std::size_t written = 0;
  if (write_all(calls, file, held.first(std::min(changed, old.held)), record_offset(base_number), written)) return false;
  // A record that reached past the file's end made the file longer.
  if (old.file_size < record_offset(base_number) + kRecordSize && set_size(file, old.file_size) != 0) return false;
  if (calls.sync(file) != 0) return false;
  Transfer got;
  return reads_back(file, base_number, held, got);
}

}  // namespace

void BaseFile::write(int base_number, const BaseRecord& record) const {
  const auto bytes = record.to_bytes();
  const std::string base = " (base " + std::to_string(base_number);
  auto failed_to = [&](const std::string& what, bool writing, int error) {
    return SaveFailure{transfer_error(error), failure(what, name(), reason(path_, writing, error))};
  };

  // Without read access there is nothing to keep or compare: the record is written and synced.
  const bool checked = access_ != Access::kWriteOnly;
  OldRecord old;
  if (checked) {
    const Transfer got = read_record(fd_, base_number, old.bytes);
    const int error = got.error != 0 ? got.error : size_of(fd_, old.file_size);
    if (error != 0) {
      const SaveFailure failed = failed_to("read", false, error);
      throw RuntimeError(failed.code, failed.detail + base + " not saved)");
    }
    old.held = got.done;
  }

  std::optional<SaveFailure> failed;
  std::size_t written = 0;
  if (auto error = write_all(calls_, fd_, bytes, record_offset(base_number), written)) {
    if (written == 0) {
      const SaveFailure refused = failed_to("write", true, *error);
      throw RuntimeError(refused.code, refused.detail + base + " not saved)");
    }
    failed = failed_to("write", true, *error);
  } else if (const int sync_error = calls_.sync(fd_); sync_error != 0) {
    // A saved base reaches the disk before the user goes on: a crash or a power cut cannot lose it.
    failed = failed_to("write", true, sync_error);
  } else if (Transfer got; checked && !reads_back(fd_, base_number, bytes, got)) {
    const std::string differs = "cannot write " + name() + ": the record read back differs from the one written";
    failed = got.error != 0 ? failed_to("read back", false, got.error)
                            : SaveFailure{ErrorCode::kDeviceIoError, differs};
  }
  if (!failed) return;
  const bool restored = checked && put_back(calls_, fd_, base_number, old, written);
  throw RuntimeError(failed->code, failed->detail + base + (restored ? " not saved)" : " partly written)"));
}

}  // namespace kistwart
