// The base file's members that every system shares. SAVE Base: a record is saved only once it has
// reached the disk and reads back as meant; a save that fails part-way leaves the record as it
// was, where the file lets it.
#include "savegame/base_file.h"

#include <algorithm>
#include <optional>
#include <utility>

#include "savegame/backup.h"
#include "savegame/base_file_calls.h"
#include "savegame/record_write.h"
#include "savegame/savegame_lookup.h"
#include "savegame/whole_file.h"

namespace kistwart {

using namespace file_calls;

namespace {

std::string not_read(int base_number) { return " (base " + std::to_string(base_number) + " not read)"; }

// Why a save failed: the message, and the plain words without the ending that says what became of
// the record.
struct SaveFailure {
  ErrorCode code;
  std::string detail;
};

}  // namespace

BaseFile::BaseFile(FileHandle fd, std::string path, Access access, Origin origin)
    : fd_(fd), path_(std::move(path)), access_(access), origin_(std::move(origin)), identity_(identity_of(fd)) {}

BaseFile::BaseFile(BaseFile&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)),
      path_(std::move(other.path_)),
      access_(other.access_),
      origin_(std::move(other.origin_)),
      identity_(other.identity_),
      calls_(std::move(other.calls_)),
      locked_(std::exchange(other.locked_, false)) {}

BaseFile& BaseFile::operator=(BaseFile&& other) noexcept {
  if (this != &other) {
    if (fd_ != -1) close_handle(fd_);
    fd_ = std::exchange(other.fd_, -1);
    path_ = std::move(other.path_);
    access_ = other.access_;
    origin_ = std::move(other.origin_);
    identity_ = other.identity_;
    calls_ = std::move(other.calls_);
    locked_ = std::exchange(other.locked_, false);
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
  // Assigned only after a good read, so a failed one leaves the caller's record as it was.
  record = BaseRecord::from_bytes(bytes);
}

void BaseFile::close() {
  if (fd_ == -1) return;
  locked_ = false;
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
  // A file whose identity the system could not tell is taken for the one opened: without an
  // identity to compare, its path is all there is to go by.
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
  const bool relock = locked_;
  // The old handle's lock goes first: where the path still names the same file, it would stand
  // in the way of the new one's.
  *this = std::move(now);
  if (relock) try_lock();
}

std::string BaseFile::read_all() const {
  std::string content;
  std::array<std::uint8_t, 16384> buffer{};
  while (content.size() <= kWholeFileLimit) {
    const std::size_t wanted = std::min(buffer.size(), kWholeFileLimit + 1 - content.size());
    const Transfer got = read_at(fd_, std::span(buffer).first(wanted), content.size());
    if (got.error != 0) throw RuntimeError(transfer_error(got.error), failure("read", name(), reason(path_, false, got.error)));
    if (got.done == 0) return content;
    content.append(reinterpret_cast<const char*>(buffer.data()), got.done);
  }
  content.resize(kBaseCount * kRecordSize);  // a file that large holds nothing else the game reads
  return content;
}

void BaseFile::write_records(std::span<const RecordChange> changes) {
  switch (path_state()) {
    case PathState::kOpenedFile: break;
    case PathState::kReplaced:
      throw RuntimeError(ErrorCode::kPathFileAccessError, name() + " was replaced by another program since it was read");
    case PathState::kGone: throw RuntimeError(ErrorCode::kPathFileAccessError, name() + " was deleted since it was read");
  }
  const std::string content = read_all();
  for (const RecordChange& change : changes) {
    std::array<std::uint8_t, kRecordSize> now{};
    const std::size_t at = record_offset(change.base_number);
    if (at < content.size()) content.copy(reinterpret_cast<char*>(now.data()), kRecordSize, at);
    if (now != change.read.to_bytes()) {
      throw RuntimeError(ErrorCode::kPathFileAccessError, name() + " changed by another program since it was read (base " +
                                                              std::to_string(change.base_number) + ")");
    }
  }
  write_whole(content, changes, {fd_, 0});
}

void BaseFile::write_anew(std::string_view content, std::span<const RecordChange> changes) {
  write_whole(content, changes, {});
}

void BaseFile::write_whole(std::string_view content, std::span<const RecordChange> changes, Tail tail) {
  std::string whole(content);
  for (const RecordChange& change : changes) {
    const std::size_t at = record_offset(change.base_number);
    if (whole.size() < at + kRecordSize) whole.resize(at + kRecordSize, '\0');
    const auto bytes = change.written.to_bytes();
    whole.replace(at, kRecordSize, reinterpret_cast<const char*>(bytes.data()), kRecordSize);
  }
  // The bytes past what was read (of a file larger than read_all reads) are carried as they are.
  tail.offset = whole.size();
  SaveCalls calls = calls_;
  if (file_calls::kRenameNeedsTargetClosed) {
    // The file is closed at the last moment, its tail copied; reopen() opens the new one, or
    // the old one again where the rename failed.
    calls.rename = [this](const std::string& from, const std::string& to) {
      file_calls::close_handle(std::exchange(fd_, -1));
      return calls_.rename(from, to);
    };
  }
  try {
    replace_file(path_, whole, calls, tail);
  } catch (const RuntimeError& error) {
    std::string detail = error.detail();
    if (const std::string long_form = "cannot write " + path_; detail.starts_with(long_form)) {
      detail.replace(0, long_form.size(), "cannot write " + name());
    }
    if (fd_ == -1) {
      try {
        reopen();  // the old file stays, and so does this handle on it where it can
      } catch (const RuntimeError&) {
      }
    }
    throw RuntimeError(error.code(), detail);
  }
  reopen();
}

FileLock BaseFile::try_lock() {
  const int error = lock(fd_, access_ != Access::kReadOnly);
  locked_ = error == 0;
  if (locked_) return FileLock::kHeld;
  return is_held_elsewhere(error) ? FileLock::kHeldElsewhere : FileLock::kNotHad;
}

void BaseFile::remove_leftovers() const {
  remove_stale_temporaries(path_);
  remove_stale_temporaries(backup_path(path_));
}

void BaseFile::write(int base_number, const BaseRecord& record) const {
  const auto bytes = record.to_bytes();
  const std::string base = " (base " + std::to_string(base_number);
  auto failed_to = [&](const std::string& what, bool writing, int error) {
    return SaveFailure{transfer_error(error), failure(what, name(), reason(path_, writing, error))};
  };

  // Without read access there is nothing to keep or compare: the record is written and synced.
  const bool checked = access_ != Access::kWriteOnly;
  record_write::OldRecord old;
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
  if (const int error = record_write::write_at_offset(calls_, fd_, bytes, record_offset(base_number), written); error != 0) {
    if (written == 0) {
      const SaveFailure refused = failed_to("write", true, error);
      throw RuntimeError(refused.code, refused.detail + base + " not saved)");
    }
    failed = failed_to("write", true, error);
  } else if (const int sync_error = calls_.sync(fd_); sync_error != 0) {
    // A saved base reaches the disk before the user goes on: a crash or a power cut cannot lose it.
    failed = failed_to("write", true, sync_error);
  } else if (Transfer got; checked) {
    const record_write::ReadBack seen = record_write::read_back(fd_, base_number, bytes, old, got);
    if (seen == record_write::ReadBack::kOtherProgram) {
      throw WrittenMeanwhile(ErrorCode::kPathFileAccessError,
                             name() + " changed by another program during the save" + base + " not saved)");
    }
    const std::string differs = "cannot write " + name() + ": the record read back differs from the one written";
    if (got.error != 0) {
      failed = failed_to("read back", false, got.error);
    } else if (seen == record_write::ReadBack::kCutShort) {
      failed = SaveFailure{ErrorCode::kDeviceIoError, differs};
    }
  }
  if (!failed) return;
  const bool restored = checked && record_write::put_back(calls_, fd_, base_number, old, written);
  throw RuntimeError(failed->code, failed->detail + base + (restored ? " not saved)" : " partly written)"));
}

}  // namespace kistwart
