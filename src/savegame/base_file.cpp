// The base file's members that every system shares. SAVE Base: a record is saved only once it has
// reached the disk and reads back as meant; a save that fails part-way leaves the record as it
// was, where the file lets it.
#include "savegame/base_file.h"

#include <algorithm>
#include <optional>

#include "savegame/base_file_calls.h"
#include "savegame/savegame_lookup.h"

namespace kistwart {
namespace {

std::string not_read(int base_number) { return " (base " + std::to_string(base_number) + " not read)"; }

}  // namespace

namespace file_calls {

int write_all(const WriteCall& write, std::span<const std::uint8_t> bytes, std::size_t& written) {
  written = 0;
  while (written < bytes.size()) {
    const Transfer put = write(bytes.subspan(written), written);
    written += put.done;
    if (put.error != 0) return put.error;
    if (put.done == 0) return kDiskFull;
  }
  return 0;
}

std::uint64_t record_offset(int base_number) { return static_cast<std::uint64_t>(base_number - 1) * kRecordSize; }

Transfer read_record(FileHandle file, int base_number, std::span<std::uint8_t, kRecordSize> bytes) {
  Transfer record;
  while (record.done < kRecordSize) {
    const Transfer got = read_at(file, bytes.subspan(record.done), record_offset(base_number) + record.done);
    if (got.error != 0) return {record.done, got.error};
    if (got.done == 0) break;  // the file ends inside the record
    record.done += got.done;
  }
  return record;
}

std::string name_in_game(const std::string& path) {
  // The path ends in the savegame directory and the file, whichever separator the system uses.
  const std::size_t file = path.find_last_of("/\\");
  if (file == std::string::npos || file == 0) return path;
  const std::size_t directory = path.find_last_of("/\\", file - 1);
  return directory == std::string::npos ? path : path.substr(directory + 1);
}

std::string failure(const std::string& what, const std::string& name, int error) {
  return "cannot " + what + " " + name + ": " + words_of(error);
}

}  // namespace file_calls

using namespace file_calls;

SaveCalls SaveCalls::of_system() { return {write_at, file_calls::sync, rename_over}; }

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

// All of `bytes` at `offset`, through the save calls: 0, or the error.
int write_at_offset(const SaveCalls& calls, FileHandle file, std::span<const std::uint8_t> bytes, std::uint64_t offset,
                    std::size_t& written) {
  return write_all([&](std::span<const std::uint8_t> left, std::uint64_t done) { return calls.write(file, left, offset + done); },
                   bytes, written);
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
  if (write_at_offset(calls, file, held.first(std::min(changed, old.held)), record_offset(base_number), written) != 0) return false;
  // A record that reached past the file's end made the file longer.
  if (old.file_size < record_offset(base_number) + kRecordSize && set_size(file, old.file_size) != 0) return false;
  if (calls.sync(file) != 0) return false;
  Transfer got;
  return reads_back(file, base_number, held, got);
}

}  // namespace

BaseFile::BaseFile(FileHandle fd, std::string path, Access access, Origin origin)
    : fd_(fd), path_(std::move(path)), access_(access), origin_(std::move(origin)), identity_(identity_of(fd)) {}

BaseFile::BaseFile(BaseFile&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)),
      path_(std::move(other.path_)),
      access_(other.access_),
      origin_(std::move(other.origin_)),
      identity_(other.identity_),
      calls_(std::move(other.calls_)) {}

BaseFile& BaseFile::operator=(BaseFile&& other) noexcept {
  if (this != &other) {
    if (fd_ != -1) close_handle(fd_);
    fd_ = std::exchange(other.fd_, -1);
    path_ = std::move(other.path_);
    access_ = other.access_;
    origin_ = std::move(other.origin_);
    identity_ = other.identity_;
    calls_ = std::move(other.calls_);
  }
  return *this;
}

BaseFile::~BaseFile() {
  if (fd_ != -1) close_handle(fd_);
}

std::string BaseFile::name() const { return name_in_game(path_); }

void BaseFile::read(int base_number, BaseRecord& record) const {
  std::array<std::uint8_t, kRecordSize> bytes{};  // what the file does not hold stays zero
  const Transfer got = read_record(fd_, base_number, bytes);
  if (got.error != 0) {
    throw RuntimeError(transfer_error(got.error),
                       failure("read", name(), reason(path_, false, got.error)) + not_read(base_number));
  }
  record = BaseRecord::from_bytes(bytes);
}

void BaseFile::close() {
  if (fd_ == -1) return;
  const int error = close_handle(std::exchange(fd_, -1));
  if (error != 0) throw RuntimeError(transfer_error(error), failure("close", name(), error));
}

PathState BaseFile::path_state() const {
  const auto found = find_savegame(origin_.savegame, origin_.game_directory).base_file;
  if (!found) return PathState::kGone;
  FileIdentity now;
  if (const int error = identity_at(*found, now); error != 0) {
    if (is_missing(error)) return PathState::kGone;  // a link to nothing
    throw RuntimeError(open_error(error), failure("check", name_in_game(*found), error));
  }
  // A file whose identity the system could not tell is taken for the one opened, as before.
  const bool same_file = !identity_ || now == *identity_;
  return *found == path_ && same_file ? PathState::kOpenedFile : PathState::kReplaced;
}

std::optional<BaseRecord> BaseFile::read_at_path(int base_number) const {
  const auto found = find_savegame(origin_.savegame, origin_.game_directory).base_file;
  if (!found) return std::nullopt;
  FileHandle file = -1;
  if (const int error = open_for_reading(*found, file); error != 0) {
    if (is_missing(error)) return std::nullopt;
    throw RuntimeError(open_error(error), failure("read", name_in_game(*found), error) + not_read(base_number));
  }
  std::array<std::uint8_t, kRecordSize> bytes{};
  const Transfer got = read_record(file, base_number, bytes);
  close_handle(file);  // only read from: nothing is lost if closing fails
  if (got.error != 0) {
    throw RuntimeError(transfer_error(got.error), failure("read", name_in_game(*found), got.error) + not_read(base_number));
  }
  return BaseRecord::from_bytes(bytes);
}

void BaseFile::reopen() {
  BaseFile now = open(origin_.savegame, origin_.game_directory);
  now.calls_ = std::move(calls_);
  *this = std::move(now);
}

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
  if (const int error = write_at_offset(calls_, fd_, bytes, record_offset(base_number), written); error != 0) {
    if (written == 0) {
      const SaveFailure refused = failed_to("write", true, error);
      throw RuntimeError(refused.code, refused.detail + base + " not saved)");
    }
    failed = failed_to("write", true, error);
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
