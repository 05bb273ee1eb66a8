#pragma once
// The commands' streams for a test: standard input from a string, output and errors into strings.

#include <string>
#include <string_view>

#include "app/commands/command_streams.h"

namespace kistwart::testing {

class StringStreams final : public CommandStreams {
 public:
  void write_output(std::string_view text) override { output += text; }
  std::string read_input() override { return input; }
  void error_line(std::string_view line) override {
    errors += line;
    errors += '\n';
  }

  std::string input;   // what standard input holds
  std::string output;  // everything written to standard output
  std::string errors;  // every line to standard error, each ended by "\n"
};

}  // namespace kistwart::testing
