#pragma once
// The commands' streams for a test: standard input from a string, output and errors into strings.

#include <functional>
#include <string>
#include <string_view>

#include "app/commands/command_streams.h"
#include "platform/error.h"

namespace kistwart::testing {

class StringStreams final : public CommandStreams {
 public:
  void write_output(std::string_view text) override {
    if (output_fails) throw RuntimeError(ErrorCode::kDiskFull, "cannot write to standard output: no room");
    output += text;
  }
  std::string read_input() override {
    if (on_read) on_read();
    return input;
  }
  void error_line(std::string_view line) override {
    errors += line;
    errors += '\n';
  }

  std::string input;   // what standard input holds
  std::string output;  // everything written to standard output
  std::string errors;  // every line to standard error, each ended by "\n"
  std::function<void()> on_read;  // what happens while the input is being read: another program at work
  bool output_fails = false;      // standard output takes nothing, as a full disk
};

}  // namespace kistwart::testing
