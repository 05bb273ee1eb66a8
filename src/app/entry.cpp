#include "app/entry.h"

#include <span>

#include "app/closing_screen.h"
#include "app/command_line.h"
#include "app/editing_loop.h"
#include "app/program_state.h"
#include "app/start_up.h"
#include "platform/system_backend.h"

namespace kistwart {
namespace {

constexpr int kNormalExit = 0;
constexpr int kNoMouseExit = 1;
constexpr int kUnknownSavegameExit = 2;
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

int run(Platform& platform, std::string_view tail, const std::string& game_directory) {
  ProgramState state(platform);
  state.game_directory = game_directory;
  try {
    int code = kNormalExit;
    switch (start_up(state, tail)) {
      case StartUp::kEditing:
        editing_loop(state);
        closing_screen(state, state.stream);
        break;
      case StartUp::kEnded: break;
      // A refusal is a failure to start: a script sees it in the exit code.
      case StartUp::kNoMouse: code = kNoMouseExit; break;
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
  }
}

int run_on_system(int argc, char** argv) {
  Devices devices;
  const std::unique_ptr<Backend> backend = make_system_backend(devices);
  Platform platform(devices, *backend);
  std::span<const char* const> arguments(argv + 1, argc > 1 ? static_cast<std::size_t>(argc - 1) : 0);
  return run(platform, command_tail(arguments));
}

}  // namespace kistwart
