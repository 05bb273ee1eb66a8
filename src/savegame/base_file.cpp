#include "savegame/base_file.h"

#include <algorithm>

#include "savegame/base_file_calls.h"

namespace kistwart {
namespace {

std::string not_read(int base_number) { return " (base " + std::to_string(base_number) + " not read)"; }

}  // namespace

namespace file_calls {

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

SaveCalls SaveCalls::of_system() { return {write_at, file_calls::sync}; }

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
  const auto found = find_base_file(origin_.savegame, origin_.game_directory);
  if (!found) return PathState::kGone;
  FileIdentity now;
  if (const int error = identity_at(*found, now); error != 0) {
    if (is_missing(error)) return PathState::kGone;  // a link to nothing
    throw RuntimeError(open_error(error), failure("check", name_in_game(*found), error));
  }
  // A file whose identity the system could not tell is taken for the one opened: without an
  // identity to compare, its path is all there is to go by.
  const bool same_file = !identity_ || now == *identity_;
  return *found == path_ && same_file ? PathState::kOpenedFile : PathState::kReplaced;
}

std::optional<BaseRecord> BaseFile::read_at_path(int base_number) const {
  const auto found = find_base_file(origin_.savegame, origin_.game_directory);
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

}  // namespace kistwart
