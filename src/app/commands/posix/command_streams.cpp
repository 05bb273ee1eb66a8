#include "app/commands/command_streams.h"

#include <cerrno>
#include <csignal>
#include <initializer_list>

#include <fcntl.h>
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

  std::string read_input() override { return read_whole_stream(STDIN_FILENO, "standard input"); }

  void error_line(std::string_view line) override {
    // Nothing is left to tell where standard error itself fails.
    write_stream(STDERR_FILENO, std::string(line) + "\n");
  }
};

}  // namespace

std::unique_ptr<CommandStreams> make_system_streams() { return std::make_unique<StandardStreams>(); }

void open_closed_standard_streams() {
  for (int fd : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO}) {
    if (::fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
    // The lowest free descriptor is the one closed; the ones below it are open by now.
    const int opened = ::open("/dev/null", fd == STDIN_FILENO ? O_RDONLY : O_WRONLY);
    if (opened >= 0 && opened != fd) ::close(opened);
  }
}

void ignore_write_signals() {
  std::signal(SIGXFSZ, SIG_IGN);
  std::signal(SIGPIPE, SIG_IGN);
}

}  // namespace kistwart
