#include "platform/posix/signals.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <csignal>
#include <iterator>
#include <utility>

#include <fcntl.h>
#include <pthread.h>
#include <unistd.h>

#include "platform/posix/readiness.h"
#include "platform/posix/full_screen_sequences.h"

namespace kistwart {
namespace {

// Signal handlers may only touch these: the self-pipe, and what a crash needs to restore.
int g_signal_pipe[2] = {-1, -1};
int g_output_fd = -1;
int g_input_fd = -1;
volatile std::sig_atomic_t g_screen_active = 0;
volatile std::sig_atomic_t g_modes_saved = 0;
termios g_saved_modes{};
bool g_installed = false;

// Noted through the self-pipe and acted on at the next wait: ends, stops, returns and resizes.
constexpr int kNotedSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGTSTP, SIGTTIN, SIGTTOU, SIGCONT, SIGWINCH};
// A closed terminal or pipe shows up as a failed write, a file past the size limit as EFBIG.
constexpr int kIgnoredSignals[] = {SIGPIPE, SIGXFSZ};
// Room for every signal number of the systems we build on (FreeBSD's real-time ones end at 126).
constexpr int kSignalRoom = 130;

struct Installed {
  bool set = false;
  struct sigaction previous {};
};
std::array<Installed, kSignalRoom> g_previous{};

// One past the highest signal number, as the system counts them.
int signal_limit() {
#if defined(SIGRTMAX)
  const int limit = std::max(NSIG, SIGRTMAX + 1);
#else
  const int limit = NSIG;
#endif
  return std::min(limit, kSignalRoom);
}

// Signals whose default action ignores them, stops or continues the process: nothing ends.
bool ends_by_default(int signal_number) {
  switch (signal_number) {
    case SIGCHLD:
    case SIGURG:
    case SIGWINCH:
    case SIGCONT:
    case SIGSTOP:
    case SIGTSTP:
    case SIGTTIN:
    case SIGTTOU:
#if !defined(__linux__)
    case SIGIO:  // Linux alone ends the process for it
#endif
#if defined(SIGINFO) && SIGINFO != SIGPWR
    case SIGINFO:
#endif
#if defined(SIGTHR)
    case SIGTHR:
#endif
#if defined(SIGLIBRT)
    case SIGLIBRT:
#endif
      return false;
    default:
      return true;
  }
}

extern "C" void note_signal(int signal_number) {
  int saved_errno = errno;
  auto byte = static_cast<unsigned char>(signal_number);
  [[maybe_unused]] auto written = ::write(g_signal_pipe[1], &byte, 1);
  errno = saved_errno;
}

// Installed with SA_RESETHAND: the signal raised again takes its default action. The terminal is
// given back from the background too (SIGTTOU held), as the program is ending there.
extern "C" void restore_and_resend(int signal_number) {
  sigset_t output_stop;
  sigemptyset(&output_stop);
  sigaddset(&output_stop, SIGTTOU);
  ::sigprocmask(SIG_BLOCK, &output_stop, nullptr);
  if (g_screen_active) {
    [[maybe_unused]] auto written = ::write(g_output_fd, kRestore, sizeof kRestore - 1);
  }
  if (g_modes_saved) ::tcsetattr(g_input_fd, TCSANOW, &g_saved_modes);
  ::raise(signal_number);
}

bool starts_ignored(int signal_number) {
  struct sigaction current {};
  ::sigaction(signal_number, nullptr, &current);
  return current.sa_handler == SIG_IGN;
}

bool noted(int signal_number) {
  return std::find(std::begin(kNotedSignals), std::end(kNotedSignals), signal_number) != std::end(kNotedSignals);
}
bool ignored(int signal_number) {
  return std::find(std::begin(kIgnoredSignals), std::end(kIgnoredSignals), signal_number) != std::end(kIgnoredSignals);
}

void install(int signal_number, const struct sigaction& action) {
  Installed& slot = g_previous[static_cast<std::size_t>(signal_number)];
  slot.set = ::sigaction(signal_number, &action, &slot.previous) == 0;
}

// Stops the process by `signal_number`'s default action; returns once it runs again, or at once
// where the system discards the stop.
void stop_by_default(int signal_number) {
  struct sigaction stop {};
  stop.sa_handler = SIG_DFL;
  sigemptyset(&stop.sa_mask);
  struct sigaction ours {};
  ::sigaction(signal_number, &stop, &ours);
  ::raise(signal_number);
  ::sigaction(signal_number, &ours, nullptr);
}

}  // namespace

bool install_signal_handlers(int input_fd, int output_fd) {
  g_output_fd = output_fd;
  g_input_fd = input_fd;
  if (::pipe(g_signal_pipe) != 0) return false;
  // Only the reading end is waited on.
  if (const int low = waitable(g_signal_pipe[0]); low != g_signal_pipe[0]) {
    const int error = errno;
    ::close(g_signal_pipe[0]);
    g_signal_pipe[0] = low;
    if (low < 0) {
      ::close(g_signal_pipe[1]);
      g_signal_pipe[1] = -1;
      errno = error;
      return false;
    }
  }
  for (int fd : g_signal_pipe) {
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
    ::fcntl(fd, F_SETFD, FD_CLOEXEC);
  }
  struct sigaction note {};
  note.sa_handler = note_signal;
  sigemptyset(&note.sa_mask);
  struct sigaction fatal {};
  fatal.sa_handler = restore_and_resend;
  sigemptyset(&fatal.sa_mask);
  fatal.sa_flags = SA_RESETHAND | SA_NODEFER;
  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  for (int s = 1; s < signal_limit(); ++s) {
    if (s == SIGKILL || s == SIGSTOP) continue;
    if (noted(s)) {
      // A shell that started us with a signal ignored (nohup, background jobs) keeps it ignored.
      if ((s == SIGINT || s == SIGQUIT || s == SIGHUP) && starts_ignored(s)) continue;
      // A terminal call made from the background fails rather than stopping us over and over.
      note.sa_flags = s == SIGTTIN || s == SIGTTOU ? 0 : SA_RESTART;
      install(s, note);
    } else if (ignored(s)) {
      install(s, ignore);
    } else if (ends_by_default(s) && !starts_ignored(s)) {
      // Every other signal whose default action ends the process, as the system numbers them:
      // the real-time ones too. Those the system keeps for itself refuse a handler.
      install(s, fatal);
    }
  }
  g_installed = true;
  return true;
}

void remove_signal_handlers() {
  if (!std::exchange(g_installed, false)) return;
  for (int s = 1; s < signal_limit(); ++s) {
    Installed& slot = g_previous[static_cast<std::size_t>(s)];
    if (std::exchange(slot.set, false)) ::sigaction(s, &slot.previous, nullptr);
  }
  for (int& fd : g_signal_pipe) {
    if (fd >= 0) ::close(fd);
    fd = -1;
  }
}

int signal_pipe() { return g_signal_pipe[0]; }

Notes take_signal_notes() {
  Notes notes;
  if (g_signal_pipe[0] < 0) return notes;
  unsigned char bytes[32];
  ssize_t n = 0;
  while ((n = ::read(g_signal_pipe[0], bytes, sizeof bytes)) > 0) {
    for (ssize_t i = 0; i < n; ++i) {
      const int s = bytes[i];
      if (s == SIGINT || s == SIGTERM || s == SIGHUP || s == SIGQUIT) {
        if (notes.ending == 0) notes.ending = s;
      } else if (s == SIGTSTP || s == SIGTTIN || s == SIGTTOU) {
        notes.stop = true;
      } else if (s == SIGCONT) {
        notes.resume = true;
      } else if (s == SIGWINCH) {
        notes.resize = true;
      }
    }
  }
  return notes;
}

void crash_restores_screen(bool screen_active) { g_screen_active = screen_active ? 1 : 0; }

void crash_restores_modes(const termios& saved_modes) {
  g_saved_modes = saved_modes;
  g_modes_saved = 1;
}

// By SIGTSTP's default action, never SIGSTOP: where no shell could resume us (we lead our own
// session), the system discards this stop and we carry on at once.
void stop_as_asked() { stop_by_default(SIGTSTP); }

void wait_for_foreground(int terminal_fd) {
  // Where the system discards the stop (no shell could resume us), we go on after a few tries:
  // the terminal then refuses the background's changes itself.
  for (int tries = 0; tries < 100; ++tries) {
    const pid_t foreground = ::tcgetpgrp(terminal_fd);
    if (foreground < 0 || foreground == ::getpgrp()) return;
    stop_by_default(SIGTTOU);
  }
}

OutputStopHeld::OutputStopHeld() {
  sigset_t output_stop;
  sigemptyset(&output_stop);
  sigaddset(&output_stop, SIGTTOU);
  ::pthread_sigmask(SIG_BLOCK, &output_stop, &previous_);
}

OutputStopHeld::~OutputStopHeld() { ::pthread_sigmask(SIG_SETMASK, &previous_, nullptr); }

}  // namespace kistwart
