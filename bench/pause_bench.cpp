// Processor time while the program pauses on the stores screen of a real terminal backend, on a
// pseudo-terminal: idle, and with the mouse moving over the screen.

#include <benchmark/benchmark.h>

#include <poll.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <stdexcept>
#include <string>

#include "app/editor/editing_loop.h"
#include "app/closing/program_data.h"
#include "app/editor/program_state.h"
#include "app/start_up.h"
#include "platform/backend_core.h"
#include "platform/posix/terminal_system.h"
#include "system_pty.h"

namespace kistwart {
namespace {

using Clock = std::chrono::steady_clock;

constexpr std::int64_t kFiveSeconds = 300'000;  // pause counts
constexpr int kPointerRow = 20;
constexpr auto kQuiet = std::chrono::milliseconds(100);

struct PeerResult {
  std::uint64_t bytes = 0;
  std::uint64_t reports = 0;
};

double cpu_seconds() {
  rusage usage{};
  ::getrusage(RUSAGE_SELF, &usage);
  auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6; };
  return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// Reads what the terminal gets until it has been quiet for kQuiet.
std::uint64_t drain(int master) {
  std::uint64_t bytes = 0;
  char buffer[4096];
  pollfd fd{master, POLLIN, 0};
  while (::poll(&fd, 1, static_cast<int>(kQuiet.count())) > 0) {
    ssize_t n = ::read(master, buffer, sizeof buffer);
    if (n <= 0) break;
    bytes += static_cast<std::uint64_t>(n);
  }
  return bytes;
}

// The terminal's side, in a child process so that RUSAGE_SELF counts the program alone. It reads
// the screen away; from the start byte on it counts what arrives and sends motion reports across
// row kPointerRow; at the stop byte it answers with its counts.
[[noreturn]] void run_terminal(int master, int control, int result, int reports_per_second) {
  std::uint64_t bytes = 0;
  std::uint64_t reports = 0;
  bool started = false;
  const auto period = std::chrono::microseconds(reports_per_second > 0 ? 1'000'000 / reports_per_second : 0);
  auto next_report = Clock::now();
  char buffer[4096];
  for (;;) {
    int timeout = -1;
    if (started && reports_per_second > 0) {
      auto left = std::chrono::ceil<std::chrono::milliseconds>(next_report - Clock::now()).count();
      timeout = static_cast<int>(std::max<long long>(left, 0));
    }
    pollfd fds[2] = {{master, POLLIN, 0}, {control, POLLIN, 0}};
    ::poll(fds, 2, timeout);
    if (fds[0].revents & POLLIN) {
      ssize_t n = ::read(master, buffer, sizeof buffer);
      if (n > 0 && started) bytes += static_cast<std::uint64_t>(n);
    }
    if (fds[1].revents & (POLLIN | POLLHUP)) {
      char c = 0;
      if (::read(control, &c, 1) != 1 || c == 'e') break;
      drain(master);  // the start-up screen
      started = true;
      next_report = Clock::now();
      [[maybe_unused]] auto w = ::write(result, "r", 1);
    }
    if (started && reports_per_second > 0 && Clock::now() >= next_report) {
      int column = static_cast<int>(reports % 80) + 1;
      std::string report = "\x1b[<35;" + std::to_string(column) + ";" + std::to_string(kPointerRow) + "M";
      [[maybe_unused]] auto w = ::write(master, report.data(), report.size());
      ++reports;
      next_report += period;
    }
  }
  bytes += drain(master);
  PeerResult answer{bytes, reports};
  [[maybe_unused]] auto w = ::write(result, &answer, sizeof answer);
  ::_exit(0);
}

class FakeTerminal {
 public:
  explicit FakeTerminal(int reports_per_second) {
    winsize size{50, 80, 0, 0};
    int control[2];
    int result[2];
    if (::openpty(&master_, &slave_, nullptr, nullptr, &size) != 0 || ::pipe(control) != 0 || ::pipe(result) != 0) {
      throw std::runtime_error("no pseudo-terminal");
    }
    pid_ = ::fork();
    if (pid_ == 0) {
      ::close(slave_);
      ::close(control[1]);
      ::close(result[0]);
      run_terminal(master_, control[0], result[1], reports_per_second);
    }
    ::close(master_);
    ::close(control[0]);
    ::close(result[1]);
    control_ = control[1];
    result_ = result[0];
  }
  ~FakeTerminal() {
    ::close(control_);
    ::close(result_);
    ::close(slave_);
    ::waitpid(pid_, nullptr, 0);
  }
  FakeTerminal(const FakeTerminal&) = delete;
  FakeTerminal& operator=(const FakeTerminal&) = delete;

  int slave() const { return slave_; }
  // Returns once the terminal has read what was drawn so far and starts counting and moving.
  void start() {
    [[maybe_unused]] auto w = ::write(control_, "s", 1);
    char c = 0;
    [[maybe_unused]] auto r = ::read(result_, &c, 1);
  }
  PeerResult stop() {
    [[maybe_unused]] auto w = ::write(control_, "e", 1);
    PeerResult answer;
    [[maybe_unused]] auto r = ::read(result_, &answer, sizeof answer);
    return answer;
  }

 private:
  int master_ = -1;
  int slave_ = -1;
  int control_ = -1;
  int result_ = -1;
  pid_t pid_ = -1;
};

// A pause of 5 s on the stores screen of base 1, as wait_for_input makes it but in one piece.
void BM_PauseCpu(benchmark::State& state) {
  const int reports_per_second = static_cast<int>(state.range(0));
  ::setenv("TERM", "xterm-256color", 0);  // mouse reporting needs a usable TERM
  ::setenv("COLORTERM", "truecolor", 1);
  FakeTerminal terminal(reports_per_second);
  Devices devices;
  BackendCore backend(devices, std::make_unique<TerminalSystem>(terminal.slave(), terminal.slave()));
  Platform platform(devices, backend);
  ProgramState program(platform, program_data());
  program.game_directory = KISTWART_EXAMPLES;
  if (start_up(program, "1") != StartUp::kEditing) throw std::runtime_error("start-up failed");
  drawing_pass(program);
  backend.flush();
  terminal.start();

  double cpu = 0;
  double wall = 0;
  for (auto _ : state) {
    double cpu_before = cpu_seconds();
    auto start = Clock::now();
    platform.pause(kFiveSeconds);
    wall += std::chrono::duration<double>(Clock::now() - start).count();
    cpu += cpu_seconds() - cpu_before;
  }
  PeerResult seen = terminal.stop();
  state.counters["cpu_percent"] = 100 * cpu / wall;
  state.counters["reports"] = static_cast<double>(seen.reports);
  state.counters["bytes"] = static_cast<double>(seen.bytes);
  if (seen.reports > 0) {
    state.counters["bytes_per_report"] = static_cast<double>(seen.bytes) / static_cast<double>(seen.reports);
  }
}

BENCHMARK(BM_PauseCpu)->ArgName("reports_per_s")->Arg(0)->Arg(60)
    ->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace kistwart
