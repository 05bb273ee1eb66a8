#include "program_on_pty.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <span>
#include <stdexcept>

#include "platform/display/text_console.h"
#include "system_pty.h"

namespace kistwart::bench {
namespace {

// Rounds up, so 0.3 ms left polls for 1 ms instead of spinning on 0. A deadline already past gives
// 0, because a negative timeout would make poll wait for ever.
int poll_milliseconds(Clock::duration timeout) {
  const auto ms = std::chrono::ceil<std::chrono::milliseconds>(timeout).count();
  return static_cast<int>(std::max<decltype(ms)>(ms, 0));
}

// In the child: the pty's slave becomes the controlling terminal and standard streams; never returns.
[[noreturn]] void run_program(int slave, const std::string& directory, int savegame, const PtyTerminal& terminal) {
  ::setsid();
  ::ioctl(slave, TIOCSCTTY, 0);
  for (int fd = 0; fd <= 2; ++fd) ::dup2(slave, fd);
  // A slave that is itself 0, 1 or 2 is now a standard stream and must stay open.
  if (slave > 2) ::close(slave);
  if (::chdir(directory.c_str()) != 0) ::_exit(126);
  ::setenv("TERM", terminal.term.c_str(), 1);
  if (terminal.colorterm.empty()) {
    ::unsetenv("COLORTERM");
  } else {
    ::setenv("COLORTERM", terminal.colorterm.c_str(), 1);
  }
  ::unsetenv("STY");
  ::unsetenv("TMUX");
  const std::string argument = std::to_string(savegame);
  const char* binary = std::getenv("KISTWART_BENCH_BIN");
  // An empty variable counts as unset.
  if (binary == nullptr || *binary == '\0') binary = KISTWART_BIN;
  ::execl(binary, "kistwart", argument.c_str(), static_cast<char*>(nullptr));
  ::_exit(127);
}

}  // namespace

ProgramOnPty::ProgramOnPty(int savegame, const PtyTerminal& terminal) {
  const std::string game = "GAME_" + std::to_string(savegame);
  std::filesystem::copy(std::string(KISTWART_EXAMPLES) + "/" + game, directory_ / game,
                        std::filesystem::copy_options::recursive);
  base_file_ = directory_ / (game + "/BASE.DAT");

  int slave = -1;
  if (::openpty(&master_, &slave, nullptr, nullptr, nullptr) != 0) throw std::runtime_error("no pseudo-terminal");
  // The size is set before the fork, so the program's first query already finds it.
  winsize size{};
  size.ws_row = TextConsole::kRows;
  size.ws_col = TextConsole::kColumns;
  ::ioctl(slave, TIOCSWINSZ, &size);
  pid_ = ::fork();
  if (pid_ < 0) throw std::runtime_error("fork failed");
  if (pid_ == 0) {
    ::close(master_);
    // Ends in exec or _exit, so the child never returns into the caller's code or runs its
    // destructors.
    run_program(slave, directory_.path(), savegame, terminal);
  }
  ::close(slave);
}

ProgramOnPty::~ProgramOnPty() {
  if (!ended_) {
    ::kill(pid_, SIGKILL);
    ::waitpid(pid_, nullptr, 0);
  }
  ::close(master_);
}

void ProgramOnPty::send(std::string_view bytes) {
  // write may take only part of the bytes; the rest goes out in the next round.
  while (!bytes.empty()) {
    const ssize_t n = ::write(master_, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) throw std::runtime_error("cannot write to the program's terminal");
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
}

bool ProgramOnPty::read_some(Clock::duration timeout) {
  pollfd fd{master_, POLLIN, 0};
  if (::poll(&fd, 1, poll_milliseconds(timeout)) <= 0) return false;
  std::array<char, 65536> buffer;
  // EIO once the program's side is closed.
  const ssize_t n = ::read(master_, buffer.data(), buffer.size());
  if (n <= 0) return false;
  bytes_read_ += static_cast<std::size_t>(n);
  output_.append(buffer.data(), static_cast<std::size_t>(n));
  return true;
}

std::size_t ProgramOnPty::settle(Clock::duration quiet, Clock::duration limit) {
  const auto end = Clock::now() + limit;
  std::size_t reads = 0;
  while (Clock::now() < end && read_some(std::min(quiet, end - Clock::now()))) ++reads;
  return reads;
}

// Only polls and leaves the output unread for the next reading call. Output still pending from
// before `sent` would count as an immediate answer, so settle first.
std::optional<Clock::duration> ProgramOnPty::first_output(Clock::time_point sent, Clock::duration limit) {
  pollfd fd{master_, POLLIN, 0};
  for (;;) {
    const auto left = sent + limit - Clock::now();
    const int ready = ::poll(&fd, 1, poll_milliseconds(left));
    if (ready > 0) return Clock::now() - sent;
    // An interrupted poll (-1) tries again with the time that is left.
    if (ready == 0 || Clock::now() >= sent + limit) return std::nullopt;
  }
}

void ProgramOnPty::send_then_read_until(std::string_view bytes, Clock::time_point until) {
  send(bytes);
  while (Clock::now() < until) {
    if (!read_some(until - Clock::now())) ::usleep(1000);  // the program has ended
  }
}

bool ProgramOnPty::wait_for_exit(Clock::duration limit) {
  const auto end = Clock::now() + limit;
  while (Clock::now() < end) {
    if (::waitpid(pid_, nullptr, WNOHANG) == pid_) {
      ended_ = true;
      return true;
    }
    // Draining lets a program that is still writing reach its exit; the short timeout keeps the
    // exit check frequent.
    if (!read_some(std::chrono::milliseconds(20))) ::usleep(1000);
  }
  return false;
}

BaseRecord ProgramOnPty::base_record(int n) const {
  const std::vector<std::uint8_t> bytes = testing::read_file(base_file_);
  // Bases count from 1: base 1 starts at offset 0, base 2 at kRecordSize.
  const std::size_t offset = static_cast<std::size_t>(n - 1) * kRecordSize;
  if (bytes.size() < offset + kRecordSize) throw std::runtime_error("base file too short");
  return BaseRecord::from_bytes(std::span<const std::uint8_t, kRecordSize>(bytes.data() + offset, kRecordSize));
}

}  // namespace kistwart::bench
