#include "platform/backend_core.h"
#include "platform/posix/terminal_system.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/error.h"
#include "platform/posix/readiness.h"
#include "support/pty_terminal.h"

namespace kistwart {
namespace {

using namespace std::chrono_literals;
using testing::FakeTerminal;
using testing::in_child;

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
std::optional<Cost> cost_in_child(FakeTerminal& terminal, const std::function<void(BackendCore&)>& act,
                                  const std::function<void()>& meanwhile) {
  int report[2];
  if (::pipe(report) != 0) return std::nullopt;
  const pid_t child = ::fork();
  if (child == 0) {
    ::close(report[0]);
    Devices devices;
    BackendCore backend(devices, std::make_unique<TerminalSystem>(terminal.fd(), terminal.fd()));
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

TEST(TerminalCore, WaitsWithoutSpinningAndWithoutWakingWhileNothingHappens) {
  const struct {
    const char* name;
    std::function<void(BackendCore&)> act;
    bool key_after_a_second;
    long most_wake_ups;
  } cases[] = {
      {"a pause of a second", [](BackendCore& b) { b.wait(1s); }, false, 2},
      {"a wait for a key typed a second later", [](BackendCore& b) { b.wait_for_wake(Wake::kOnPressOrKey); },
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

// Descriptors in use up to `top`: the next one made is above it.
bool fill_descriptors_to(int top) {
  rlimit limit{};
  ::getrlimit(RLIMIT_NOFILE, &limit);
  limit.rlim_cur = std::min<rlim_t>(limit.rlim_max, static_cast<rlim_t>(top) + 100);
  if (::setrlimit(RLIMIT_NOFILE, &limit) != 0) return false;
  for (int fd = ::dup(0); fd >= 0 && fd < top; fd = ::dup(0)) {
  }
  return ::fcntl(top, F_GETFD) >= 0;
}

TEST(TerminalCore, HearsItsSignalsWithTheSignalPipeAboveDescriptor1023) {
  FakeTerminal terminal;
  ASSERT_TRUE(terminal.ready());
  const std::string end = in_child([&] {
    if (!fill_descriptors_to(1100)) std::_Exit(4);
    Devices devices;
    BackendCore backend(devices, std::make_unique<TerminalSystem>(terminal.fd(), terminal.fd()));
    if (!backend.refusal().empty()) std::_Exit(6);
    backend.enter_full_screen();
    ::kill(::getpid(), SIGTERM);
    try {
      backend.wait(2s);
    } catch (const SignalEnd& signal) {
      std::_Exit(signal.exit_code());
    }
  });
  if (end == "exit 4") GTEST_SKIP() << "cannot open 1100 descriptors here";
#if defined(__APPLE__) || defined(KISTWART_SELECT_WAITS)
  // select() cannot watch it there, and no descriptor below its limit is left: refused.
  EXPECT_EQ(end, "exit 6");
#else
  EXPECT_EQ(end, "exit 143");
#endif
}

TEST(TerminalWaits, WatchADescriptorBeyondWhatSelectTakesThroughACopyBelowIt) {
  const std::string end = in_child([] {
    if (!fill_descriptors_to(1100)) std::_Exit(4);
    int ends[2];
    if (::pipe(ends) != 0) std::_Exit(5);
    const int high = ::fcntl(ends[0], F_DUPFD, 1150);
    ::close(ends[0]);
    ::close(40);  // room below
    const int fd = waitable(high);
    [[maybe_unused]] auto n = ::write(ends[1], "x", 1);
    Watched watched[] = {{fd}};
    const bool ready = wait_for(watched, 1000) && watched[0].ready;
#if defined(__APPLE__) || defined(KISTWART_SELECT_WAITS)
    std::_Exit(ready && fd == 40 ? 0 : 6);
#else
    std::_Exit(ready && fd == high ? 0 : 6);
#endif
  });
  if (end == "exit 4") GTEST_SKIP() << "cannot open 1100 descriptors here";
  EXPECT_EQ(end, "exit 0");
}

TEST(TerminalCore, RefusesTheTerminalWhereTheSignalPipeCannotBeMade) {
  FakeTerminal terminal;
  ASSERT_TRUE(terminal.ready());
  const std::string end = in_child([&] {
    {
      // Made once with descriptors to spare: the undefined-behaviour sanitizer's first look at a
      // type needs a pipe of its own.
      Devices devices;
      BackendCore backend(devices, std::make_unique<TerminalSystem>(terminal.fd(), terminal.fd()));
    }
    // Room for one descriptor more: a pipe needs two.
    const int next = ::dup(0);
    ::close(next);
    const rlimit limit{static_cast<rlim_t>(next) + 1, static_cast<rlim_t>(next) + 1};
    ::setrlimit(RLIMIT_NOFILE, &limit);
    Devices devices;
    BackendCore backend(devices, std::make_unique<TerminalSystem>(terminal.fd(), terminal.fd()));
    std::_Exit(backend.refusal() == "cannot make the signal pipe: " + system_words(EMFILE) ? 0 : 5);
  });
  EXPECT_EQ(end, "exit 0");
}

}  // namespace
}  // namespace kistwart
