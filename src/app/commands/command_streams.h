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
  // All of standard input, up to the limit of a text file; RuntimeError where it cannot be read.
  virtual std::string read_input() = 0;
  // One plain line to standard error.
  virtual void error_line(std::string_view line) = 0;
};

std::unique_ptr<CommandStreams> make_system_streams();

// Before anything opens a file: standard input, output and error that are closed are opened on the
// null device (/dev/null, NUL), so that no file the program opens takes their place, to be written
// into as standard error or read as standard input.
void open_closed_standard_streams();

// The commands' writes past a file-size limit or into a closed pipe fail with their errors (EFBIG,
// EPIPE) instead of ending the program: SIGXFSZ and SIGPIPE are ignored, as the editor does.
void ignore_write_signals();

}  // namespace kistwart
