#include "app/entry.h"

#include <vector>

#include "app/closing/closing_screen.h"
#include "app/closing/program_data.h"
#include "app/invocation/command_line.h"
#include "app/commands/command_streams.h"
#include "app/commands/commands.h"
#include "app/editor/editing_loop.h"
#include "app/editor/program_state.h"
#include "app/start_up.h"
#include "platform/process_start.h"
#include "platform/system_backend.h"

namespace kistwart {
namespace {

constexpr int kNormalExit = 0;
constexpr int kFailedExit = 1;  // no mouse, or a failure to start told in a plain line
constexpr int kUnknownSavegameExit = 2;
constexpr int kBadUseExit = 2;
constexpr int kErrorExit = 255;

void close_quietly(ProgramState& state) {
  // Nothing is pending in the file, so a failure to close it changes nothing now.
  try {
    if (state.file) state.file->close();
  } catch (const RuntimeError&) {
  }
  state.file.reset();
}

int end_by_signal(ProgramState& state, const SignalEnd& signal) {
  close_quietly(state);
  state.platform.backend().leave_full_screen();
  return signal.exit_code();
}

}  // namespace

int run(Platform& platform, const Options& options, std::string_view tail) {
  ProgramState state(platform, program_data());
  platform.backend().set_font_height(options.font_height);
  state.options = options;
  state.game_directory = options.directory;
  try {
    int code = kNormalExit;
    switch (start_up(state, tail)) {
      case StartUp::kEditing:
        editing_loop(state);
        closing_screen(platform, state.pointer, state.stream);
        break;
      case StartUp::kEnded: break;
      // A refusal is a failure to start: a script sees it in the exit code.
      case StartUp::kNoMouse:
      case StartUp::kFailed: code = kFailedExit; break;
      case StartUp::kUnknownSavegame: code = kUnknownSavegameExit; break;
    }
    platform.program_end();
    return code;
  } catch (const RuntimeError& error) {
    close_quietly(state);
    try {
      standard_error_report(platform, error);
    } catch (const SignalEnd& signal) {
      return end_by_signal(state, signal);
    }
    return kErrorExit;
  } catch (const SignalEnd& signal) {
    return end_by_signal(state, signal);
  } catch (const UsageError& error) {
    // Found before the screen was set up: the line is all the user needs.
    close_quietly(state);
    platform.program_end();
    platform.backend().error_line(error.line());
    return kBadUseExit;
  }
}

int run(Platform& platform, std::string_view tail, const std::string& game_directory) {
  Options options;
  options.directory = game_directory;
  return run(platform, options, tail);
}

int run_on_system(std::span<const std::string> given) {
  open_closed_standard_streams();
  std::vector<const char*> arguments;
  for (const std::string& argument : given) arguments.push_back(argument.c_str());
  const std::unique_ptr<CommandStreams> streams = make_system_streams();
  Invocation invocation;
  try {
    invocation = read_invocation(environment_variable("KISTWART").value_or(""), arguments);
    check_directory(invocation.options);
  } catch (const UsageError& error) {
    streams->error_line(error.line());
    return kBadUseExit;
  }
  // A command needs no terminal: it runs before the terminal is touched or its signals are taken,
  // so that Ctrl+C ends it as it ends any command. A help or version request goes on to the editor's start-up, which answers it.
  if (invocation.options.command != Command::kEdit && invocation.arguments.empty()) {
    ignore_write_signals();
    return run_command(invocation.options, *streams);
  }

  Devices devices;
  const std::unique_ptr<Backend> backend = make_system_backend(devices);
  Platform platform(devices, *backend);
  std::vector<const char*> rest;
  for (const std::string& argument : invocation.arguments) rest.push_back(argument.c_str());
  return run(platform, invocation.options, command_tail(rest));
}

}  // namespace kistwart
