#include "savegame/record_write.h"

#include <algorithm>

#include "savegame/base_file_calls.h"

namespace kistwart::record_write {

using namespace file_calls;

namespace {

// The record of base `base_number` holds exactly these bytes: the file ends after them unless they are the whole record.
bool reads_back(FileHandle file, int base_number, std::span<const std::uint8_t> expected, Transfer& got) {
  std::array<std::uint8_t, kRecordSize> bytes{};
  got = read_record(file, base_number, bytes);
  return got.error == 0 && got.done == expected.size() &&
         std::equal(expected.begin(), expected.end(), bytes.begin());
}

}  // namespace

int write_at_offset(const SaveCalls& calls, FileHandle file, std::span<const std::uint8_t> bytes, std::uint64_t offset,
                    std::size_t& written) {
  return write_all([&](std::span<const std::uint8_t> left, std::uint64_t done) { return calls.write(file, left, offset + done); },
                   bytes, written);
}


ReadBack read_back(FileHandle file, int base_number, std::span<const std::uint8_t, kRecordSize> written,
                   const OldRecord& old, Transfer& got) {
  std::array<std::uint8_t, kRecordSize> bytes{};
  got = read_record(file, base_number, bytes);
  if (got.error != 0) return ReadBack::kCutShort;
  if (got.done == kRecordSize && std::equal(written.begin(), written.end(), bytes.begin())) return ReadBack::kAsWritten;
  if (got.done != kRecordSize) return ReadBack::kOtherProgram;
  for (std::size_t at = 0; at < kRecordSize; ++at) {
    if (bytes[at] != written[at] && bytes[at] != old.bytes[at]) return ReadBack::kOtherProgram;
  }
  return ReadBack::kCutShort;
}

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

}  // namespace kistwart::record_write
