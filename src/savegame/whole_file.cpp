#include "savegame/whole_file.h"

#include <array>
#include <charconv>

#include "platform/error.h"
#include "savegame/base_file_calls.h"
#include "savegame/path_parts.h"

namespace kistwart {

using namespace file_calls;

namespace {

constexpr std::size_t kChunk = 16384;

RuntimeError failure(ErrorCode code, std::string_view what, const std::string& path, const std::string& why) {
  return RuntimeError(code, std::string(what) + " " + path + ": " + why);
}

RuntimeError failure(ErrorCode code, std::string_view what, const std::string& path, int error) {
  return failure(code, what, path, words_of(error));
}

std::span<const std::uint8_t> bytes_of(std::string_view text) {
  return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

// "1 MiB", "64 KiB", "300 bytes".
std::string size_words(std::size_t size) {
  if (size % (1024 * 1024) == 0) return std::to_string(size / (1024 * 1024)) + " MiB";
  if (size % 1024 == 0) return std::to_string(size / 1024) + " KiB";
  return std::to_string(size) + " bytes";
}

// The whole stream into memory, one byte past the limit at most; the error, 0 or -1 past the limit.
int read_bounded(FileHandle stream, std::size_t limit, std::string& content) {
  std::array<std::uint8_t, kChunk> buffer{};
  for (;;) {
    const std::size_t wanted = std::min(buffer.size(), limit + 1 - content.size());
    const Transfer got = read_on(stream, std::span(buffer).first(wanted));
    if (got.error != 0) return got.error;
    if (got.done == 0) return 0;
    content.append(reinterpret_cast<const char*>(buffer.data()), got.done);
    if (content.size() > limit) return -1;
  }
}

// The rest of `tail`'s file after `written` bytes of the new one: 0, or the error.
int copy_tail(const SaveCalls& calls, FileHandle to, std::uint64_t written, Tail tail) {
  std::array<std::uint8_t, kChunk> buffer{};
  for (std::uint64_t at = 0;; at += kChunk) {
    const Transfer got = read_at(tail.file, buffer, tail.offset + at);
    if (got.error != 0 || got.done == 0) return got.error;
    std::size_t put = 0;
    const int error = write_all([&](std::span<const std::uint8_t> left, std::uint64_t done) {
      return calls.write(to, left, written + at + done);
    }, std::span(buffer).first(got.done), put);
    if (error != 0) return error;
  }
}

bool all_digits(std::string_view text) {
  return !text.empty() && text.size() < 20 && text.find_first_not_of("0123456789") == std::string_view::npos;
}

}  // namespace

std::string read_whole_stream(FileHandle stream, const std::string& name, std::size_t limit) {
  std::string content;
  const int error = read_bounded(stream, limit, content);
  if (error < 0) throw failure(ErrorCode::kPathFileAccessError, "cannot read", name, "larger than " + size_words(limit));
  if (error > 0) throw failure(transfer_error(error), "cannot read", name, error);
  return content;
}

std::string read_whole_file(const std::string& path, std::size_t limit) {
  FileHandle file = -1;
  if (const int error = open_for_reading(path, file); error != 0) throw failure(open_error(error), "cannot read", path, error);
  try {
    std::string content = read_whole_stream(file, path, limit);
    close_handle(file);  // only read from: nothing is lost if closing fails
    return content;
  } catch (const RuntimeError&) {
    close_handle(file);
    throw;
  }
}

void replace_file(const std::string& path, std::string_view content, const SaveCalls& calls, Tail tail) {
  const std::string target = link_target(path);
  FileFacts there;
  if (const int error = facts_of(target, there); error != 0) throw failure(open_error(error), "cannot write", path, error);
  if (there.kind != FileKind::kMissing && there.kind != FileKind::kRegular) {
    throw failure(ErrorCode::kPathFileAccessError, "cannot write", path, "not a regular file");
  }
  std::string temporary;
  FileHandle file = -1;
  if (const int error = create_temporary(target, temporary, file); error != 0) {
    throw failure(open_error(error), "cannot write", path, error);
  }
  int error = there.kind == FileKind::kRegular ? set_mode(file, there.mode) : 0;
  std::size_t written = 0;
  if (error == 0) {
    error = write_all([&](std::span<const std::uint8_t> left, std::uint64_t done) { return calls.write(file, left, done); },
                      bytes_of(content), written);
  }
  if (error == 0 && tail.file != -1) error = copy_tail(calls, file, content.size(), tail);
  if (error == 0) error = calls.sync(file);
  const int closed = close_handle(file);
  if (error == 0) error = closed;
  if (error == 0) error = calls.rename(temporary, target);
  if (error != 0) {
    remove_file(temporary);
    throw failure(transfer_error(error), "cannot write", path, error);
  }
  // A system that cannot sync a directory still has the file whole.
  sync_directory(directory_of(target), calls.sync);
}

void write_where_pointed(const std::string& path, std::string_view content) {
  FileFacts there;
  if (const int error = facts_of(path, there); error != 0) throw failure(open_error(error), "cannot write", path, error);
  const std::optional<FileIdentity> output = identity_of(standard_output());
  const bool is_output = there.identity && output && *there.identity == *output;
  if (there.kind == FileKind::kMissing || (there.kind == FileKind::kRegular && !is_output)) {
    remove_stale_temporaries(path);
    replace_file(path, content);
    return;
  }
  if (there.kind != FileKind::kStream && !is_output) {
    const bool directory = there.kind == FileKind::kDirectory;
    throw failure(ErrorCode::kPathFileAccessError, "cannot write", path,
                  directory ? "a directory" : "neither a file nor a FIFO nor a device");
  }
  FileHandle stream = is_output ? standard_output() : -1;
  if (!is_output) {
    if (const int error = open_for_writing(path, stream); error != 0) throw failure(open_error(error), "cannot write", path, error);
  }
  const int error = write_stream(stream, content);
  const int closed = is_output ? 0 : close_handle(stream);
  if (error != 0 || closed != 0) {
    const int why = error != 0 ? error : closed;
    throw failure(transfer_error(why), "cannot write", path, why);
  }
}

int write_stream(FileHandle stream, std::string_view text) {
  std::size_t written = 0;
  return write_all([stream](std::span<const std::uint8_t> left, std::uint64_t) { return write_on(stream, left); },
                   bytes_of(text), written);
}

void remove_stale_temporaries(const std::string& path) {
  const std::string target = link_target(path);
  const std::string directory = directory_of(target);
  const std::string prefix = "." + file_name_of(target) + ".";
  for (const std::string& name : entries_of(directory)) {
    if (!name.starts_with(prefix)) continue;
    const std::string_view rest = std::string_view(name).substr(prefix.size());
    const std::size_t dot = rest.find('.');
    if (dot == std::string_view::npos || !all_digits(rest.substr(0, dot)) || !all_digits(rest.substr(dot + 1))) continue;
    // A number too large for any process is no temporary of ours.
    unsigned long process = 0;
    const std::string_view digits = rest.substr(0, dot);
    if (std::from_chars(digits.data(), digits.data() + digits.size(), process).ec != std::errc{}) continue;
    if (process != this_process() && process_gone(process)) remove_file(directory + "/" + name);
  }
}

}  // namespace kistwart
