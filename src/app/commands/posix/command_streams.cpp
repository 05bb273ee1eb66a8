#include "app/commands/command_streams.h"

#include <cerrno>

#include <unistd.h>

#include "platform/error.h"
#include "savegame/base_file.h"
#include "savegame/whole_file.h"

namespace kistwart {
namespace {

class StandardStreams final : public CommandStreams {
 public:
  void write_output(std::string_view text) override {
    const int error_number = write_stream(STDOUT_FILENO, text);
    if (error_number == 0) return;
    throw RuntimeError(transfer_error(error_number), "cannot write to standard output: " + system_words(error_number));
  }

  std::string read_input() override {
    std::string input;
    char buffer[16384];
    for (;;) {
      const ssize_t got = ::read(STDIN_FILENO, buffer, sizeof buffer);
      if (got < 0 && errno == EINTR) continue;
      if (got < 0) {
        const int error_number = errno;
        throw RuntimeError(transfer_error(error_number), "cannot read standard input: " + system_words(error_number));
      }
      if (got == 0) return input;
      input.append(buffer, static_cast<std::size_t>(got));
    }
  }

  void error_line(std::string_view line) override {
    // Nothing is left to tell where standard error itself fails.
    write_stream(STDERR_FILENO, std::string(line) + "\n");
  }
};

}  // namespace

std::unique_ptr<CommandStreams> make_system_streams() { return std::make_unique<StandardStreams>(); }

}  // namespace kistwart
