#include "savegame/base_file_calls.h"

namespace kistwart {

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

SaveCalls SaveCalls::of_system() { return {file_calls::write_at, file_calls::sync, file_calls::rename_over}; }

}  // namespace kistwart
