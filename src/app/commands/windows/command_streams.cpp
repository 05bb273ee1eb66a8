#include "app/commands/command_streams.h"

#include <algorithm>

#include <windows.h>

#include "platform/error.h"
#include "platform/windows/win32_text.h"
#include "savegame/base_file.h"
#include "savegame/whole_file.h"

namespace kistwart {
namespace {

// A console takes UTF-16 whatever its code page; a file or a pipe takes the UTF-8 bytes as they
// are, LF line ends and all. False with the error set where the text could not all go.
bool write_all(HANDLE out, std::string_view text) {
  DWORD mode = 0;
  if (::GetConsoleMode(out, &mode) != 0) {
    const std::wstring wide = to_utf16(text);
    std::wstring_view left(wide);
    while (!left.empty()) {
      DWORD put = 0;
      const auto size = static_cast<DWORD>(std::min<std::size_t>(left.size(), 16384));
      if (::WriteConsoleW(out, left.data(), size, &put, nullptr) == 0 || put == 0) return false;
      left.remove_prefix(put);
    }
    return true;
  }
  while (!text.empty()) {
    DWORD put = 0;
    const auto size = static_cast<DWORD>(std::min<std::size_t>(text.size(), 1u << 20));
    if (::WriteFile(out, text.data(), size, &put, nullptr) == 0) return false;
    if (put == 0) {
      ::SetLastError(ERROR_DISK_FULL);
      return false;
    }
    text.remove_prefix(put);
  }
  return true;
}

class StandardStreams final : public CommandStreams {
 public:
  void write_output(std::string_view text) override {
    if (write_all(::GetStdHandle(STD_OUTPUT_HANDLE), text)) return;
    const DWORD error = ::GetLastError();
    throw RuntimeError(transfer_error(static_cast<int>(error)), "cannot write to standard output: " + system_words_of(error));
  }

  std::string read_input() override {
    return read_whole_stream(reinterpret_cast<FileHandle>(::GetStdHandle(STD_INPUT_HANDLE)), "standard input");
  }

  void error_line(std::string_view line) override {
    // Nothing is left to tell where standard error itself fails.
    write_all(::GetStdHandle(STD_ERROR_HANDLE), std::string(line) + "\n");
  }
};

}  // namespace

std::unique_ptr<CommandStreams> make_system_streams() { return std::make_unique<StandardStreams>(); }

void open_closed_standard_streams() {
  const struct {
    DWORD which;
    DWORD access;
  } streams[] = {{STD_INPUT_HANDLE, GENERIC_READ}, {STD_OUTPUT_HANDLE, GENERIC_WRITE}, {STD_ERROR_HANDLE, GENERIC_WRITE}};
  for (const auto& stream : streams) {
    const HANDLE now = ::GetStdHandle(stream.which);
    if (now != nullptr && now != INVALID_HANDLE_VALUE) continue;
    HANDLE null = ::CreateFileW(L"NUL", stream.access, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr);
    if (null != INVALID_HANDLE_VALUE) ::SetStdHandle(stream.which, null);
  }
}

// Windows has neither signal: a write past a limit or into a closed pipe fails as it is.
void ignore_write_signals() {}

}  // namespace kistwart
