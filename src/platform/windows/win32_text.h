#pragma once
// Text between this program and the Win32 calls: the program's UTF-8 and the system's UTF-16, and
// the system's own words for an error. Windows only.

#include <string>
#include <string_view>

namespace kistwart {

std::wstring to_utf16(std::string_view text);
std::string to_utf8(std::wstring_view text);

// The system's words for an error code of GetLastError(), as FormatMessage gives them, without
// the closing full stop: "The system cannot find the path specified".
std::string system_words_of(unsigned long error_code);

}  // namespace kistwart
