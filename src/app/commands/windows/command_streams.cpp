#include "app/commands/command_streams.h"

#include <windows.h>

#include "platform/error.h"
#include "platform/error_line.h"
#include "platform/windows/text_output.h"
#include "platform/windows/win32_text.h"
#include "savegame/base_file.h"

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
    HANDLE in = ::GetStdHandle(STD_INPUT_HANDLE);
    std::string input;
    char buffer[16384];
    for (;;) {
      DWORD got = 0;
      if (::ReadFile(in, buffer, sizeof buffer, &got, nullptr) == 0) {
        const DWORD error = ::GetLastError();
        if (error == ERROR_BROKEN_PIPE) return input;  // the writer is done
        throw RuntimeError(transfer_error(static_cast<int>(error)), "cannot read standard input: " + system_words_of(error));
      }
      if (got == 0) return input;
      input.append(buffer, got);
    }
  }

  void error_line(std::string_view line) override { write_error_line(line); }
};

}  // namespace

std::unique_ptr<CommandStreams> make_system_streams() { return std::make_unique<StandardStreams>(); }

}  // namespace kistwart
