#pragma once
// What is wrong with a path the user named, in the system's own words and language: strerror's on
// POSIX, FormatMessage's on Windows, without a closing full stop (posix/, windows/).

#include <string>

namespace kistwart {

// Why `path` is no directory to run in: the system's words for a path that is not there (or
// cannot be looked at), or for one that is not a directory; empty where it is a directory.
std::string why_not_a_directory(const std::string& path);

// The system's words for a file that is not there.
std::string missing_file_words();

}  // namespace kistwart
