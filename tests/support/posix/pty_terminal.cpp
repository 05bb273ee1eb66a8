/*
 * Plays the user's side of a pseudo-terminal while the code under test has the slave side, and
 * forks children whose end comes back as text. A background thread drains the master into output_
 * under mutex_, so a writer on the slave does not stall on a full buffer and the test's thread
 * reads a whole string. modes_after works on such captured bytes alone and needs no terminal.
 */
#include "support/pty_terminal.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace kistwart::testing {
namespace {

using namespace std::chrono_literals;

pid_t start_child(const std::function<void()>& act) {
  const pid_t child = ::fork();
  // The parent leaves here, and so does a failed fork with -1. The child stays below and ends in
  // _exit, so it neither returns into the test's code nor flushes stdio buffers copied from the
  // parent.
  if (child != 0) return child;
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

}  // namespace

FakeTerminal::FakeTerminal() {
  master_ = ::posix_openpt(O_RDWR | O_NOCTTY);
  // On failure slave_ is still -1 and no reader has started, so ready() is false and the
  // destructor has nothing to join.
  if (master_ < 0 || ::grantpt(master_) != 0 || ::unlockpt(master_) != 0) return;
  slave_ = ::open(::ptsname(master_), O_RDWR | O_NOCTTY);
  resize(50, 80);
  reader_ = std::thread([this] { read_until_stopped(); });
}

FakeTerminal::~FakeTerminal() {
  // The reader uses master_ until it is joined, so the descriptors are closed only after that.
  stop_ = true;
  if (reader_.joinable()) reader_.join();
  if (slave_ >= 0) ::close(slave_);
  if (master_ >= 0) ::close(master_);
}

void FakeTerminal::type(std::string_view bytes) {
  [[maybe_unused]] auto written = ::write(master_, bytes.data(), bytes.size());
}

void FakeTerminal::resize(int rows, int columns) {
  winsize size{};
  size.ws_row = static_cast<unsigned short>(rows);
  size.ws_col = static_cast<unsigned short>(columns);
  ::ioctl(slave_, TIOCSWINSZ, &size);
}

std::string FakeTerminal::output() {
  // No real length equals SIZE_MAX, so it takes at least two looks: sizes 0, 120, 120 return at
  // the third, after about 150 ms. The lock ends with each round, which lets the reader append
  // during the sleep.
  for (std::size_t seen = SIZE_MAX;;) {
    std::this_thread::sleep_for(50ms);
    std::lock_guard lock(mutex_);
    if (output_.size() == seen) return output_;
    seen = output_.size();
  }
}

std::size_t FakeTerminal::output_size() {
  std::lock_guard lock(mutex_);
  return output_.size();
}

termios FakeTerminal::modes() const {
  termios modes{};
  ::tcgetattr(slave_, &modes);
  return modes;
}

void FakeTerminal::read_until_stopped() {
  while (!stop_) {
    pollfd readable{master_, POLLIN, 0};
    // The 10 ms limit bounds how long a set stop_ goes unnoticed while no output comes.
    if (::poll(&readable, 1, 10) <= 0) continue;
    char chunk[4096];
    const ssize_t got = ::read(master_, chunk, sizeof chunk);
    if (got <= 0) continue;
    std::lock_guard lock(mutex_);
    output_.append(chunk, static_cast<std::size_t>(got));
  }
}

bool raw(const termios& modes) { return (modes.c_lflag & (ICANON | ECHO)) == 0; }

bool Modes::any_on(std::initializer_list<int> modes) const {
  for (int m : modes) {
    // A mode that no sequence named is missing from the map and counts as off.
    if (auto it = on.find(m); it != on.end() && it->second) return true;
  }
  return false;
}

std::string Modes::changes_joined() const {
  std::string text;
  for (const auto& change : changes) text += change;
  return text;
}

Modes modes_after(std::string_view output) {
  Modes modes;
  for (std::size_t at = 0; (at = output.find("\x1b[?", at)) != std::string_view::npos;) {
    std::size_t end = output.find_first_not_of("0123456789;", at + 3);
    // A sequence cut off by the end of the output has no final byte and changes nothing.
    if (end == std::string_view::npos) break;
    const char final_byte = output[end];
    if (final_byte == 'h' || final_byte == 'l') {
      std::string change = "[";
      const std::string numbers(output.substr(at + 3, end - at - 3));
      // For "1000;1006" with 'h' this sets both modes and builds "[+1000 +1006]". An empty
      // parameter goes through atoi as mode 0.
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
    // The search resumes on the final byte, not past it, so an ESC that breaks off one sequence
    // can still start the next.
    at = end;
  }
  return modes;
}

std::string by_signal(int number) { return "signal " + std::to_string(number); }

std::string in_child(const std::function<void()>& act) {
  const pid_t child = start_child(act);
  int status = 0;
  // WUNTRACED makes a stopped child return from the wait too; without it a child that stops would
  // hang the test.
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

void beside_child(const std::function<void()>& act, const std::function<void(pid_t)>& meanwhile) {
  const pid_t child = start_child(act);
  meanwhile(child);
  ::kill(child, SIGKILL);
  while (::waitpid(child, nullptr, 0) < 0 && errno == EINTR) {
  }
}

}  // namespace kistwart::testing
