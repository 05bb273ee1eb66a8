// How often the real program wakes while it waits on the stores screen of a pseudo-terminal,
// with no button held and with one held (whose repeat needs a pass every 100 ms): each time it
// sleeps and wakes, the system counts a voluntary context switch. Linux's /proc counts them.

#include <benchmark/benchmark.h>

#include <chrono>
#include <exception>
#include <filesystem>
#include <fstream>
#include <optional>
#include <stdexcept>
#include <string>

#include "program_on_pty.h"

namespace kistwart::bench {
namespace {

using namespace std::chrono_literals;

constexpr auto kQuiet = 150ms;
constexpr auto kWindow = 2s;             // the idle time counted
constexpr auto kPastRepeatStart = 600ms;  // a held button repeats from 0.4 s on
// A cell off the list and the buttons: a press there changes nothing on the screen.
constexpr int kRestRow = 47;
constexpr int kRestColumn = 40;

// What the system has counted for all the process's threads so far.
struct Counted {
  long wake_ups = 0;       // voluntary context switches: each a sleep that ended
  double cpu_seconds = 0;  // time on a processor
};

std::optional<Counted> counted(pid_t pid) {
  const std::filesystem::path tasks = "/proc/" + std::to_string(pid) + "/task";
  std::error_code error;
  if (!std::filesystem::is_directory(tasks, error)) return std::nullopt;
  Counted total;
  for (const auto& task : std::filesystem::directory_iterator(tasks, error)) {
    std::ifstream status(task.path() / "status");
    for (std::string line; std::getline(status, line);) {
      if (line.starts_with("voluntary_ctxt_switches:")) total.wake_ups += std::stol(line.substr(line.find(':') + 1));
    }
    // Its first field: nanoseconds on a processor.
    std::ifstream schedule(task.path() / "schedstat");
    double nanoseconds = 0;
    if (schedule >> nanoseconds) total.cpu_seconds += nanoseconds / 1e9;
  }
  return total;
}

std::string report(int code, char final_byte) {
  return "\x1b[<" + std::to_string(code) + ";" + std::to_string(kRestColumn) + ";" + std::to_string(kRestRow) +
         final_byte;
}

void BM_IdleWakeUps(benchmark::State& state) {
  const bool held = state.range(0) != 0;
  for (auto _ : state) {
    ProgramOnPty program;
    program.settle(kQuiet);
    program.send_then_read_for(report(35, 'M'), kQuiet);
    if (held) program.send_then_read_for(report(0, 'M'), kPastRepeatStart);
    const auto before = counted(program.pid());
    if (!before) throw std::runtime_error("no /proc to count wake-ups in");
    const auto start = Clock::now();
    program.send_then_read_for("", kWindow);
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    const auto after = counted(program.pid());
    if (!after) throw std::runtime_error("the program ended");
    state.counters["wake_ups_per_s"] = static_cast<double>(after->wake_ups - before->wake_ups) / seconds;
    state.counters["cpu_percent"] = 100 * (after->cpu_seconds - before->cpu_seconds) / seconds;
    if (held) program.send_then_read_for(report(0, 'm'), kQuiet);
  }
}

void guarded(benchmark::State& state) {
  try {
    BM_IdleWakeUps(state);
  } catch (const std::exception& error) {
    state.SkipWithError(error.what());
  }
}

BENCHMARK(guarded)->Name("BM_IdleWakeUps")->ArgName("button_held")->Arg(0)->Arg(1)
    ->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace kistwart::bench
