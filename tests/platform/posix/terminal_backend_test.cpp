#include "platform/backend_core.h"
#include "platform/posix/terminal_system.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

#include "support/pty_terminal.h"

namespace kistwart {
namespace {

using namespace std::chrono_literals;
using testing::by_signal;
using testing::FakeTerminal;
using testing::in_child;
using testing::kLayers;
using testing::kMouseModes;
using testing::Modes;
using testing::modes_after;

constexpr tcflag_t kLineModes = ICANON | ECHO;

// Whether the output from `from` on takes the full screen again: the alternate screen, the mouse
// modes layered as at the start.
::testing::AssertionResult takes_full_screen(const std::string& output, std::size_t from = 0) {
  const Modes modes = modes_after(output.substr(std::min(from, output.size())));
  if (modes.any_on({1049}) && modes.changes_joined().find(kLayers) != std::string::npos) {
    return ::testing::AssertionSuccess();
  }
  return ::testing::AssertionFailure() << "no full screen taken: " << modes.changes_joined();
}

TEST(TerminalCore, AsksForEachMouseModeOnItsOwnAndGivesEverythingBackOnEveryWayOut) {
  struct Way {
    std::string name;
    std::function<void(BackendCore&)> out;
    std::string end;  // how the process ends
  };
  std::vector<Way> ways = {
      {"leaving full screen", [](BackendCore& b) { b.leave_full_screen(); }, "exit 0"},
      {"the backend's end", [](BackendCore&) {}, "exit 0"},
  };
  // Signals whose default action ends the process, crashes among them, and some the system
  // numbers beyond the common ones: that action still comes, after the terminal is given back.
  std::vector<int> signals = {SIGUSR1, SIGALRM, SIGXCPU, SIGTRAP, SIGSEGV, SIGFPE, SIGABRT};
#if defined(SIGRTMIN) && defined(SIGRTMAX)
  signals.insert(signals.end(), {SIGRTMIN, SIGRTMIN + 1, SIGRTMAX});
#endif
#if defined(SIGSTKFLT)
  signals.push_back(SIGSTKFLT);
#endif
#if defined(SIGPWR)
  signals.push_back(SIGPWR);
#endif
#if defined(__linux__)
  signals.push_back(SIGIO);  // ignored by default elsewhere
#endif
  for (int number : signals) {
    ways.push_back({by_signal(number), [number](BackendCore&) { std::raise(number); }, by_signal(number)});
  }
  for (const Way& way : ways) {
    SCOPED_TRACE(way.name);
    FakeTerminal terminal;
    ASSERT_TRUE(terminal.ready());
    const tcflag_t before = terminal.modes().c_lflag & kLineModes;
    const std::string end = in_child([&] {
      Devices devices;
      BackendCore backend(devices, std::make_unique<TerminalSystem>(terminal.fd(), terminal.fd()));
      backend.enter_full_screen();
      backend.flush();  // the set-up goes out with the first drawing
      way.out(backend);
    });
    EXPECT_EQ(end, way.end);
    const Modes modes = modes_after(terminal.output());
    const std::string changes = modes.changes_joined();
    EXPECT_NE(changes.find(kLayers), std::string::npos) << changes;
    EXPECT_FALSE(modes.any_on(kMouseModes)) << changes;
    EXPECT_FALSE(modes.any_on({1049})) << changes;
    EXPECT_EQ(terminal.modes().c_lflag & kLineModes, before) << "the terminal's modes were not given back";
  }
}

TEST(TerminalCore, AsksAWindowTooSmallToGrowButNotUnderKonsole) {
  // Konsole grows its pty as asked but not its window: the program would draw rows out of sight.
  for (const char* konsole : {"", "230805"}) {
    SCOPED_TRACE(*konsole != '\0' ? "under Konsole" : "elsewhere");
    FakeTerminal terminal;
    ASSERT_TRUE(terminal.ready());
    terminal.resize(24, 80);
    std::string output;
    testing::beside_child(
        [&] {
          ::setenv("KONSOLE_VERSION", konsole, 1);
          Devices devices;
          BackendCore backend(devices, std::make_unique<TerminalSystem>(terminal.fd(), terminal.fd()));
          backend.enter_full_screen();  // until the child is killed
        },
        [&](pid_t) {
          for (int i = 0; i < 50 && !takes_full_screen(output); ++i) output = terminal.output();
        });
    EXPECT_TRUE(takes_full_screen(output)) << "the notice shows on the program's own screen";
    EXPECT_EQ(output.find("\x1b[8;50;80t") != std::string::npos, *konsole == '\0');
  }
}

TEST(TerminalCore, LeavesNoSignalThatWouldEndOrStopItsDefaultWayWhileTheTerminalIsOurs) {
  FakeTerminal terminal;
  ASSERT_TRUE(terminal.ready());
  // Their default action ignores them: nothing to give back.
  const std::vector<int> harmless = {SIGCHLD, SIGURG,
#if !defined(__linux__)
                                     SIGIO,
#endif
#if defined(SIGINFO)
                                     SIGINFO,
#endif
#if defined(SIGTHR)
                                     SIGTHR,
#endif
#if defined(SIGLIBRT)
                                     SIGLIBRT,
#endif
  };
  int limit = NSIG;
#if defined(SIGRTMAX)
  limit = std::max(limit, SIGRTMAX + 1);
#endif
  const std::string end = in_child([&] {
    auto default_ones = [&] {
      int first = 0;
      for (int s = 1; s < limit && first == 0; ++s) {
        struct sigaction current {};
        if (s == SIGKILL || s == SIGSTOP || std::find(harmless.begin(), harmless.end(), s) != harmless.end()) continue;
        // Those the system keeps for itself answer nothing.
        if (::sigaction(s, nullptr, &current) == 0 && current.sa_handler == SIG_DFL) first = s;
      }
      return first;
    };
    const int before = default_ones();
    int unhandled = 0;
    {
      Devices devices;
      BackendCore backend(devices, std::make_unique<TerminalSystem>(terminal.fd(), terminal.fd()));
      unhandled = default_ones();
    }
    // 1 where none was left out and the end gave them back, else the one left out + 1.
    std::_Exit(unhandled != 0 ? unhandled + 1 : default_ones() == before ? 1 : 0);
  });
  EXPECT_EQ(end, "exit 1") << "exit n: signal n - 1 keeps its default action";
}

TEST(TerminalCore, ComesBackToFullScreenAndRawModesWhenAStopItAsksForIsDiscarded) {
  // Leading its own session, nothing can resume it, so the stop it asks for is dropped: Ctrl+Z,
  // and SIGTTIN and SIGTTOU from outside, which it takes as Ctrl+Z.
  for (int number : {SIGTSTP, SIGTTIN, SIGTTOU}) {
    SCOPED_TRACE(by_signal(number));
    FakeTerminal terminal;
    ASSERT_TRUE(terminal.ready());
    const std::string end = in_child([&] {
      Devices devices;
      BackendCore backend(devices, std::make_unique<TerminalSystem>(terminal.fd(), terminal.fd()));
      backend.enter_full_screen();
      ::kill(::getpid(), number);
      backend.wait(20ms);
      // Still in full screen: leave without tearing it down, as a crash would.
      std::_Exit(7);
    });
    EXPECT_EQ(end, "exit 7");
    const std::string output = terminal.output();
    const std::string changes = modes_after(output).changes_joined();
    // Given back before the stop: mouse reporting off, the alternate screen left.
    const std::size_t left = output.find("1049l");
    ASSERT_NE(left, std::string::npos) << changes;
    const Modes given_back = modes_after(output.substr(0, left + 5));
    EXPECT_FALSE(given_back.any_on(kMouseModes)) << changes;
    EXPECT_FALSE(given_back.any_on({1049})) << changes;
    EXPECT_TRUE(takes_full_screen(output, left + 5));
    EXPECT_TRUE(testing::raw(terminal.modes()));
  }
}

TEST(TerminalCore, SetsItsModesAndFullScreenAgainAfterAStopFromOutside) {
  FakeTerminal terminal;
  ASSERT_TRUE(terminal.ready());
  bool raw_again = false;
  std::size_t stopped_at = 0;
  testing::beside_child(
      [&] {
        Devices devices;
        BackendCore backend(devices, std::make_unique<TerminalSystem>(terminal.fd(), terminal.fd()));
        backend.enter_full_screen();
        for (;;) backend.wait(50ms);
      },
      [&](pid_t child) {
        for (int i = 0; i < 50 && !takes_full_screen(terminal.output()); ++i) {
        }
        ::kill(child, SIGSTOP);
        int status = 0;
        ::waitpid(child, &status, WUNTRACED);
        // Meanwhile the shell has the terminal, in its own modes.
        termios line = terminal.modes();
        line.c_lflag |= kLineModes;
        ::tcsetattr(terminal.fd(), TCSANOW, &line);
        stopped_at = terminal.output_size();
        ::kill(child, SIGCONT);
        for (int i = 0; i < 200 && !raw_again; ++i) {
          std::this_thread::sleep_for(10ms);
          raw_again = testing::raw(terminal.modes());
        }
      });
  EXPECT_TRUE(raw_again) << "keys still echo and wait for Enter";
  EXPECT_TRUE(takes_full_screen(terminal.output(), stopped_at));
}

}  // namespace
}  // namespace kistwart
