#pragma once
// Whole files at once: read into memory up to a limit, or replaced so that no reader ever finds
// one half written. Built on each system's file calls (posix/, windows/ base_file_calls.cpp).

#include <cstddef>
#include <string>
#include <string_view>

#include "savegame/file_access.h"
#include "savegame/path_parts.h"

namespace kistwart {

// A CSV or a names file larger than this is none: far above any real one (a CSV of eight bases
// is about 30 KiB), and /dev/zero or a runaway pipe cannot exhaust the memory.
inline constexpr std::size_t kTextFileLimit = 1024 * 1024;

// Every byte of the file, at most `limit`; RuntimeError "cannot read <path>: <the system's
// words>", or past the limit "cannot read <path>: larger than 1 MiB".
std::string read_whole_file(const std::string& path, std::size_t limit = kTextFileLimit);
// The same from an open stream (standard input), named `name` in the message.
std::string read_whole_stream(FileHandle stream, const std::string& name, std::size_t limit = kTextFileLimit);

// The rest of an open file to be carried after the new content: from `offset` to its end.
struct Tail {
  FileHandle file = -1;
  std::uint64_t offset = 0;
};

// Writes `content` (and `tail`) under a temporary name in the directory of the file, hands it to
// the disk, then renames it over the file and hands the rename to the disk: the file holds either
// its old content or all of the new one. A link at `path` is followed: its target is replaced and
// the link stays; a file that is there keeps its rights; anything there that is not a regular file
// is refused. RuntimeError "cannot write <path>: <the system's words>"; the temporary file is
// removed then. `calls` let a test see the order of the steps.
void replace_file(const std::string& path, std::string_view content, const SaveCalls& calls = SaveCalls::of_system(),
                  Tail tail = {});

// `content` where `path` points, as --export writes it: a regular file or a new name replaced
// whole (replace_file); a FIFO, a device or this process's standard output written into as it
// is, never replaced; a directory or anything else refused with RuntimeError.
void write_where_pointed(const std::string& path, std::string_view content);

// All of `text` into an open stream (standard output, a pipe, a device), one write after another:
// 0, or the system's error number.
int write_stream(FileHandle stream, std::string_view text);

// The temporaries that replace_file made for `path` in runs that were killed
// (".BASE.DAT.<process>.<n>" beside it, or beside its link's target), removed where their
// process is gone.
void remove_stale_temporaries(const std::string& path);

}  // namespace kistwart
