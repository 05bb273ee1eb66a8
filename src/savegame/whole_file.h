#pragma once
// Whole files at once: read into memory, or replaced so that no reader ever finds one half
// written. Built on each system's file calls (posix/, windows/ base_file_calls.cpp).

#include <string>
#include <string_view>

#include "savegame/base_file.h"

namespace kistwart {

// Every byte of the file; RuntimeError "cannot read <path>: <the system's words>".
std::string read_whole_file(const std::string& path);

// Writes `content` under a temporary name in the file's own directory, hands it to the disk,
// then renames it over `path` and hands the rename to the disk: the file holds either its old
// content or all of the new one. RuntimeError "cannot write <path>: <the system's words>"; the
// temporary file is removed then. `calls` let a test see the order of the steps.
void replace_file(const std::string& path, std::string_view content, const SaveCalls& calls = SaveCalls::of_system());

// All of `text` into an open stream (standard output, a pipe, a device), one write after another:
// 0, or the system's error number.
int write_stream(FileHandle stream, std::string_view text);

// The directory part of a path ("." where it has none), and its last part, with either separator.
std::string directory_of(const std::string& path);
std::string file_name_of(const std::string& path);

}  // namespace kistwart
