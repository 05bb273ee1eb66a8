#pragma once
// Text to a standard stream of the process: a console takes it as UTF-16 whatever its code page,
// a file or a pipe takes the program's UTF-8 bytes as they are. Windows only.

#include <string_view>

namespace kistwart {

// Writes all of `text` to `handle`; false, with the system's error set, where not all of it went
// (a write that takes nothing reads as a full disk).
bool write_text(void* handle, std::string_view text);

}  // namespace kistwart
