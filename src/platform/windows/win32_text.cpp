/*
 * Converts text by asking the system twice, first for the length and then for the characters, and
 * puts error codes into words through the same conversion. Text the system refuses comes back
 * empty.
 */
#include "platform/windows/win32_text.h"

#include <windows.h>

namespace kistwart {

std::wstring to_utf16(std::string_view text) {
  // A length of zero makes the system call fail, so empty text is answered before it.
  if (text.empty()) return {};
  const auto size = static_cast<int>(text.size());
  const int length = ::MultiByteToWideChar(CP_UTF8, 0, text.data(), size, nullptr, 0);
  if (length <= 0) return {};
  std::wstring wide(static_cast<std::size_t>(length), L'\0');
  ::MultiByteToWideChar(CP_UTF8, 0, text.data(), size, wide.data(), length);
  return wide;
}

std::string to_utf8(std::wstring_view text) {
  if (text.empty()) return {};
  const auto size = static_cast<int>(text.size());
  const int length = ::WideCharToMultiByte(CP_UTF8, 0, text.data(), size, nullptr, 0, nullptr, nullptr);
  if (length <= 0) return {};
  std::string narrow(static_cast<std::size_t>(length), '\0');
  ::WideCharToMultiByte(CP_UTF8, 0, text.data(), size, narrow.data(), length, nullptr, nullptr);
  return narrow;
}

std::string system_words_of(unsigned long error_code) {
  wchar_t words[512];
  // With inserts ignored, a message holding %1 is given as it stands, since no arguments are
  // passed.
  const DWORD length = ::FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
                                        error_code, 0, words, static_cast<DWORD>(std::size(words)), nullptr);
  std::wstring_view text(words, length);
  while (!text.empty() && (text.back() == L'\r' || text.back() == L'\n' || text.back() == L' ' || text.back() == L'.')) {
    text.remove_suffix(1);
  }
  // FormatMessageW returns 0 when it has no words, which leaves the view empty.
  if (text.empty()) return "error " + std::to_string(error_code);
  return to_utf8(text);
}

}  // namespace kistwart
