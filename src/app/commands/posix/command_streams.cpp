#include "app/commands/command_streams.h"

#include <cerrno>

#include <unistd.h>

#include "platform/error.h"
#include "platform/error_line.h"
#include "savegame/base_file.h"

namespace kistwart {
namespace {

// False with errno set where the bytes could not all be written.
bool write_all(int fd, std::string_view text) {
  while (!text.empty()) {
    const ssize_t put = ::write(fd, text.data(), text.size());
    if (put < 0 && errno == EINTR) continue;
    if (put <= 0) {
      if (put == 0) errno = ENOSPC;
      return false;
    }
    text.remove_prefix(static_cast<std::size_t>(put));
  }
  return true;
}

class StandardStreams final : public CommandStreams {
 public:
  void write_output(std::string_view text) override {
    if (write_all(STDOUT_FILENO, text)) return;
    const int error_number = errno;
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

  void error_line(std::string_view line) override { write_error_line(line); }
};

}  // namespace

std::unique_ptr<CommandStreams> make_system_streams() { return std::make_unique<StandardStreams>(); }

}  // namespace kistwart
