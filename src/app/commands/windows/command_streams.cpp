#include "app/commands/command_streams.h"

#include <windows.h>

#include "platform/error.h"
#include "platform/error_line.h"
#include "platform/windows/text_output.h"
#include "platform/windows/win32_text.h"
#include "savegame/base_file.h"
#include "savegame/whole_file.h"

namespace kistwart {
namespace {

class StandardStreams final : public CommandStreams {
 public:
  void write_output(std::string_view text) override {
    if (write_text(::GetStdHandle(STD_OUTPUT_HANDLE), text)) return;
    const DWORD error = ::GetLastError();
    throw RuntimeError(transfer_error(static_cast<int>(error)), "cannot write to standard output: " + system_words_of(error));
  }

  std::string read_input() override {
    return read_whole_stream(reinterpret_cast<FileHandle>(::GetStdHandle(STD_INPUT_HANDLE)), "standard input");
  }

  void error_line(std::string_view line) override { write_error_line(line); }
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
