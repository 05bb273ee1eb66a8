#include "savegame/whole_file.h"

#include <array>

#include "platform/error.h"
#include "savegame/base_file_calls.h"

namespace kistwart {

using namespace file_calls;

namespace {

RuntimeError failure(ErrorCode code, std::string_view what, const std::string& path, int error) {
  return RuntimeError(code, std::string(what) + " " + path + ": " + words_of(error));
}

std::span<const std::uint8_t> bytes_of(std::string_view text) {
  return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

}  // namespace

std::string read_whole_file(const std::string& path) {
  FileHandle file = -1;
  if (const int error = open_for_reading(path, file); error != 0) throw failure(open_error(error), "cannot read", path, error);
  std::string content;
  std::array<std::uint8_t, 16384> buffer{};
  for (;;) {
    const Transfer got = read_on(file, buffer);
    if (got.error != 0) {
      close_handle(file);
      throw failure(transfer_error(got.error), "cannot read", path, got.error);
    }
    if (got.done == 0) break;
    content.append(reinterpret_cast<const char*>(buffer.data()), got.done);
  }
  close_handle(file);  // only read from: nothing is lost if closing fails
  return content;
}

void replace_file(const std::string& path, std::string_view content, const SaveCalls& calls) {
  std::string temporary;
  FileHandle file = -1;
  if (const int error = create_temporary(path, temporary, file); error != 0) {
    throw failure(open_error(error), "cannot write", path, error);
  }
  std::size_t written = 0;
  int error = write_all([&](std::span<const std::uint8_t> left, std::uint64_t done) { return calls.write(file, left, done); },
                        bytes_of(content), written);
  if (error == 0) error = calls.sync(file);
  const int closed = close_handle(file);
  if (error == 0) error = closed;
  if (error == 0) error = calls.rename(temporary, path);
  if (error != 0) {
    remove_file(temporary);
    throw failure(transfer_error(error), "cannot write", path, error);
  }
  // A system that cannot sync a directory still has the file whole.
  sync_directory(directory_of(path), calls.sync);
}

int write_stream(FileHandle stream, std::string_view text) {
  std::size_t written = 0;
  return write_all([stream](std::span<const std::uint8_t> left, std::uint64_t) { return write_on(stream, left); },
                   bytes_of(text), written);
}

std::string directory_of(const std::string& path) {
  const std::size_t end = path.find_last_of("/\\");
  if (end == std::string::npos) return ".";
  return end == 0 ? path.substr(0, 1) : path.substr(0, end);
}

std::string file_name_of(const std::string& path) {
  const std::size_t end = path.find_last_of("/\\");
  return end == std::string::npos ? path : path.substr(end + 1);
}

}  // namespace kistwart
