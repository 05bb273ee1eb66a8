#pragma once
// Whole files at once: read into memory, or replaced so that no reader ever finds one half
// written. Each system has its own file calls (posix/, windows/).

#include <string>
#include <string_view>

namespace kistwart {

// Every byte of the file; RuntimeError "cannot read <path>: <the system's words>".
std::string read_whole_file(const std::string& path);

// Writes `content` under a temporary name in the file's own directory, hands it to the disk,
// then renames it over `path`: the file holds either its old content or all of the new one.
// RuntimeError "cannot write <path>: <the system's words>"; the temporary file is removed then.
void replace_file(const std::string& path, std::string_view content);

// The directory part of a path ("." where it has none), and its last part, with either separator.
std::string directory_of(const std::string& path);
std::string file_name_of(const std::string& path);

}  // namespace kistwart
