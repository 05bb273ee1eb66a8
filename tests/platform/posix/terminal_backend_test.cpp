#include "platform/posix/terminal_backend.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/select.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/error.h"

namespace kistwart {
namespace {

using namespace std::chrono_literals;

// An 80x50 pty standing in for the terminal; a thread keeps reading what reaches its far side.
class FakeTerminal {
 public:
  FakeTerminal() {
    master_ = ::posix_openpt(O_RDWR | O_NOCTTY);
    if (master_ < 0 || ::grantpt(master_) != 0 || ::unlockpt(master_) != 0) return;
    slave_ = ::open(::ptsname(master_), O_RDWR | O_NOCTTY);
    winsize size{};
    size.ws_row = 50;
    size.ws_col = 80;
    ::ioctl(slave_, TIOCSWINSZ, &size);
    reader_ = std::thread([this] { read_until_stopped(); });
  }
  ~FakeTerminal() {
    stop_ = true;
    if (reader_.joinable()) reader_.join();
    if (slave_ >= 0) ::close(slave_);
    if (master_ >= 0) ::close(master_);
  }
  FakeTerminal(const FakeTerminal&) = delete;
  FakeTerminal& operator=(const FakeTerminal&) = delete;

  bool ready() const { return slave_ >= 0; }
  int fd() const { return slave_; }
  // Bytes as the user types them.
  void type(std::string_view bytes) { [[maybe_unused]] auto n = ::write(master_, bytes.data(), bytes.size()); }

  // All output so far, once none has come for a while.
  std::string output() {
    for (std::size_t seen = SIZE_MAX;;) {
      std::this_thread::sleep_for(50ms);
      std::lock_guard lock(mutex_);
      if (output_.size() == seen) return output_;
      seen = output_.size();
    }
  }

 private:
  void read_until_stopped() {
    while (!stop_) {
      fd_set readable;
      FD_ZERO(&readable);
      FD_SET(master_, &readable);
      timeval timeout{0, 10'000};
      if (::select(master_ + 1, &readable, nullptr, nullptr, &timeout) <= 0) continue;
      char chunk[4096];
      const ssize_t got = ::read(master_, chunk, sizeof chunk);
      if (got <= 0) continue;
      std::lock_guard lock(mutex_);
      output_.append(chunk, static_cast<std::size_t>(got));
    }
  }

  int master_ = -1;
  int slave_ = -1;
  std::atomic<bool> stop_ = false;
  std::mutex mutex_;
  std::string output_;
  std::thread reader_;
};

// The private modes a terminal has on after `output`, and every change in order ("+1000",
// "-1049"), each DECSET or DECRST sequence in brackets: "[+1000]" alone, "[+1000 +1006]" together.
struct Modes {
  std::map<int, bool> on;
  std::vector<std::string> changes;
  bool any_on(std::initializer_list<int> modes) const {
    for (int m : modes) {
      if (auto it = on.find(m); it != on.end() && it->second) return true;
    }
    return false;
  }
};

Modes modes_after(const std::string& output) {
  Modes modes;
  for (std::size_t at = 0; (at = output.find("\x1b[?", at)) != std::string::npos;) {
    std::size_t end = output.find_first_not_of("0123456789;", at + 3);
    if (end == std::string::npos) break;
    const char final_byte = output[end];
    if (final_byte == 'h' || final_byte == 'l') {
      std::string change = "[";
      std::string numbers = output.substr(at + 3, end - at - 3);
      for (std::size_t from = 0; from <= numbers.size();) {
        std::size_t to = numbers.find(';', from);
        if (to == std::string::npos) to = numbers.size();
        const int mode = std::atoi(numbers.substr(from, to - from).c_str());
        modes.on[mode] = final_byte == 'h';
        if (change.size() > 1) change += ' ';
        change += (final_byte == 'h' ? "+" : "-") + std::to_string(mode);
        from = to + 1;
      }
      modes.changes.push_back(change + "]");
    }
    at = end;
  }
  return modes;
}

std::string joined(const std::vector<std::string>& items) {
  std::string text;
  for (const auto& item : items) text += item;
  return text;
}

constexpr std::initializer_list<int> kMouseModes = {1000, 1002, 1003, 1005, 1006, 1015};

std::string by_signal(int number) { return "signal " + std::to_string(number); }

// Runs `act` in a child of its own session (so that the system discards a stop); returns how it
// ended: "exit 0", "signal 10", or "stopped" (then it is killed).
std::string in_child(const std::function<void()>& act) {
  const pid_t child = ::fork();
  if (child == 0) {
    ::setsid();
    const rlimit no_core{0, 0};  // the crash signals' default action would dump core
    ::setrlimit(RLIMIT_CORE, &no_core);
    try {
      act();
    } catch (...) {
      ::_exit(3);
    }
    ::_exit(0);
  }
  int status = 0;
  while (::waitpid(child, &status, WUNTRACED) < 0 && errno == EINTR) {
  }
  if (WIFSTOPPED(status)) {
    ::kill(child, SIGKILL);
    ::waitpid(child, &status, 0);
    return "stopped";
  }
  if (WIFSIGNALED(status)) return by_signal(WTERMSIG(status));
  return "exit " + std::to_string(WEXITSTATUS(status));
}

// What a child's act cost it: processor time and the times it woke (voluntary context switches:
// each wait that blocked), or nothing where the child failed.
struct Cost {
  std::chrono::microseconds processor{0};
  long wake_ups = 0;
  std::chrono::milliseconds took{0};
};

std::chrono::microseconds processor_time(const rusage& usage) {
  auto of = [](const timeval& t) { return std::chrono::seconds(t.tv_sec) + std::chrono::microseconds(t.tv_usec); };
  return of(usage.ru_utime) + of(usage.ru_stime);
}

// Runs `act` on a backend in full screen on `terminal`, in a child of its own (the test's threads
// stay out of the figures), while `meanwhile` runs here.
std::optional<Cost> cost_in_child(FakeTerminal& terminal, const std::function<void(TerminalBackend&)>& act,
                                  const std::function<void()>& meanwhile) {
  int report[2];
  if (::pipe(report) != 0) return std::nullopt;
  const pid_t child = ::fork();
  if (child == 0) {
    ::close(report[0]);
    Devices devices;
    TerminalBackend backend(devices, terminal.fd(), terminal.fd());
    backend.enter_full_screen();
    backend.flush();
    rusage before{};
    rusage after{};
    const auto started = std::chrono::steady_clock::now();
    ::getrusage(RUSAGE_SELF, &before);
    act(backend);
    ::getrusage(RUSAGE_SELF, &after);
    const Cost cost{processor_time(after) - processor_time(before), after.ru_nvcsw - before.ru_nvcsw,
                    std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - started)};
    [[maybe_unused]] auto n = ::write(report[1], &cost, sizeof cost);
    std::_Exit(0);
  }
  ::close(report[1]);
  meanwhile();
  Cost cost;
  const bool got = ::read(report[0], &cost, sizeof cost) == static_cast<ssize_t>(sizeof cost);
  ::close(report[0]);
  ::waitpid(child, nullptr, 0);
  if (!got) return std::nullopt;
  return cost;
}

TEST(TerminalBackend, WaitsWithoutSpinningAndWithoutWakingWhileNothingHappens) {
  const struct {
    const char* name;
    std::function<void(TerminalBackend&)> act;
    bool key_after_a_second;
    long most_wake_ups;
  } cases[] = {
      {"a pause of a second", [](TerminalBackend& b) { b.wait(1s); }, false, 2},
      {"a wait for a key typed a second later", [](TerminalBackend& b) { b.wait_for_wake(Wake::kOnPressOrKey); },
       true, 3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    FakeTerminal terminal;
    ASSERT_TRUE(terminal.ready());
    const auto cost = cost_in_child(terminal, c.act, [&] {
      if (!c.key_after_a_second) return;
      std::this_thread::sleep_for(1s);
      terminal.type("k");
    });
    ASSERT_TRUE(cost);
    EXPECT_GE(cost->took, 900ms);
    EXPECT_LT(cost->processor, 50ms) << "the wait spins";
    EXPECT_LE(cost->wake_ups, c.most_wake_ups) << "the wait wakes while nothing happens";
  }
}

// Layered, so that a terminal that lacks a later mode still reports clicks.
const std::string kLayers = "[+1000][+1002][+1003][+1006]";

TEST(TerminalBackend, AsksForEachMouseModeOnItsOwnAndSwitchesThemAllOffOnEveryWayOut) {
  struct Way {
    std::string name;
    std::function<void(TerminalBackend&)> out;
    std::string end;  // how the process ends
  };
  std::vector<Way> ways = {
      {"leaving full screen", [](TerminalBackend& b) { b.leave_full_screen(); }, "exit 0"},
      {"the backend's end", [](TerminalBackend&) {}, "exit 0"},
  };
  // Every signal whose default action ends the process: that action still comes, after the
  // terminal is given back.
  for (int number : {SIGUSR1, SIGUSR2, SIGALRM, SIGVTALRM, SIGPROF, SIGXCPU, SIGSYS, SIGTRAP,
                     SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT}) {
    ways.push_back({by_signal(number), [number](TerminalBackend&) { std::raise(number); },
                    by_signal(number)});
  }
  for (const Way& way : ways) {
    SCOPED_TRACE(way.name);
    FakeTerminal terminal;
    ASSERT_TRUE(terminal.ready());
    const std::string end = in_child([&] {
      Devices devices;
      TerminalBackend backend(devices, terminal.fd(), terminal.fd());
      backend.enter_full_screen();
      way.out(backend);
    });
    EXPECT_EQ(end, way.end);
    const Modes modes = modes_after(terminal.output());
    const std::string changes = joined(modes.changes);
    EXPECT_NE(changes.find(kLayers), std::string::npos) << changes;
    EXPECT_FALSE(modes.any_on(kMouseModes)) << changes;
    EXPECT_FALSE(modes.any_on({1049})) << changes;
  }
}

TEST(TerminalBackend, ComesBackToFullScreenWhenItsStopIsDiscarded) {
  // Leading its own session, nothing can resume it, so the stop Ctrl+Z asks for is dropped.
  FakeTerminal terminal;
  ASSERT_TRUE(terminal.ready());
  const std::string end = in_child([&] {
    Devices devices;
    TerminalBackend backend(devices, terminal.fd(), terminal.fd());
    backend.enter_full_screen();
    ::kill(::getpid(), SIGTSTP);
    backend.wait(20ms);
    // Still in full screen: leave without tearing it down, as a crash would.
    std::_Exit(7);
  });
  EXPECT_EQ(end, "exit 7");
  const std::string output = terminal.output();
  const std::string changes = joined(modes_after(output).changes);
  // Given back before the stop: mouse reporting off, then the alternate screen left.
  const std::size_t left = output.find("\x1b[?1049l");
  ASSERT_NE(left, std::string::npos) << changes;
  EXPECT_FALSE(modes_after(output.substr(0, left)).any_on(kMouseModes)) << changes;
  // Then full screen again, the mouse modes layered as at the start.
  const Modes again = modes_after(output.substr(left));
  EXPECT_TRUE(again.any_on({1049})) << changes;
  EXPECT_NE(joined(again.changes).find(kLayers), std::string::npos) << changes;
}

}  // namespace
}  // namespace kistwart
