#pragma once
// The parts of a path, with either separator, for the file code of every system.

#include <string>

namespace kistwart {

// The directory part of a path ("." where it has none), and its last part.
std::string directory_of(const std::string& path);
std::string file_name_of(const std::string& path);

}  // namespace kistwart
