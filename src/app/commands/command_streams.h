#pragma once
// Where the commands that need no terminal read and write: the process's standard input, output
// and error (posix/, windows/), or a test's strings.

#include <memory>
#include <string>
#include <string_view>

namespace kistwart {

class CommandStreams {
 public:
  virtual ~CommandStreams() = default;
  // Bytes to standard output as they are (UTF-8, LF line ends); RuntimeError where they cannot go.
  virtual void write_output(std::string_view text) = 0;
  // All of standard input; RuntimeError where it cannot be read.
  virtual std::string read_input() = 0;
  // One plain line to standard error.
  virtual void error_line(std::string_view line) = 0;
};

std::unique_ptr<CommandStreams> make_system_streams();

}  // namespace kistwart
