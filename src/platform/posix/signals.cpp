#include "platform/posix/signals.h"

#include <cerrno>
#include <csignal>
#include <iterator>

#include <fcntl.h>
#include <unistd.h>

#include "platform/posix/terminal_sequences.h"

namespace kistwart {
namespace {

// Signal handlers may only touch these: the self-pipe, and what a crash needs to restore.
int g_signal_pipe[2] = {-1, -1};
int g_output_fd = -1;
int g_input_fd = -1;
volatile std::sig_atomic_t g_screen_active = 0;
volatile std::sig_atomic_t g_modes_saved = 0;
termios g_saved_modes{};

// Noted through the self-pipe and acted on at the next wait.
constexpr int kNotedSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGTSTP, SIGCONT, SIGWINCH};
// Their default action ends the process: the handler gives the terminal back, then lets it act.
constexpr int kFatalSignals[] = {SIGSEGV, SIGBUS,    SIGFPE,  SIGILL, SIGABRT, SIGTRAP, SIGSYS,
                                 SIGUSR1, SIGUSR2,   SIGALRM, SIGVTALRM, SIGPROF, SIGXCPU};
// A closed terminal or pipe shows up as a failed write, a file past the size limit as EFBIG.
constexpr int kIgnoredSignals[] = {SIGPIPE, SIGXFSZ};
struct sigaction g_previous_noted[std::size(kNotedSignals)];
struct sigaction g_previous_fatal[std::size(kFatalSignals)];
struct sigaction g_previous_ignored[std::size(kIgnoredSignals)];

extern "C" void note_signal(int signal_number) {
  int saved_errno = errno;
  auto byte = static_cast<unsigned char>(signal_number);
  [[maybe_unused]] auto written = ::write(g_signal_pipe[1], &byte, 1);
  errno = saved_errno;
}

// Installed with SA_RESETHAND: the signal raised again takes its default action.
extern "C" void restore_and_resend(int signal_number) {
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

}  // namespace

void install_signal_handlers(int input_fd, int output_fd) {
  g_output_fd = output_fd;
  g_input_fd = input_fd;
  if (::pipe(g_signal_pipe) == 0) {
    for (int fd : g_signal_pipe) {
      ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
      ::fcntl(fd, F_SETFD, FD_CLOEXEC);
    }
  }
  struct sigaction noted {};
  noted.sa_handler = note_signal;
  sigemptyset(&noted.sa_mask);
  noted.sa_flags = SA_RESTART;
  for (std::size_t i = 0; i < std::size(kNotedSignals); ++i) {
    int s = kNotedSignals[i];
    // A shell that started us with a signal ignored (nohup, background jobs) keeps it ignored.
    bool keep_ignored = (s == SIGINT || s == SIGQUIT || s == SIGHUP) && starts_ignored(s);
    ::sigaction(s, keep_ignored ? nullptr : &noted, &g_previous_noted[i]);
  }
  struct sigaction fatal {};
  fatal.sa_handler = restore_and_resend;
  sigemptyset(&fatal.sa_mask);
  fatal.sa_flags = SA_RESETHAND | SA_NODEFER;
  for (std::size_t i = 0; i < std::size(kFatalSignals); ++i) {
    int s = kFatalSignals[i];
    ::sigaction(s, starts_ignored(s) ? nullptr : &fatal, &g_previous_fatal[i]);
  }
  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  for (std::size_t i = 0; i < std::size(kIgnoredSignals); ++i) {
    ::sigaction(kIgnoredSignals[i], &ignore, &g_previous_ignored[i]);
  }
}

void remove_signal_handlers() {
  for (std::size_t i = 0; i < std::size(kNotedSignals); ++i) {
    ::sigaction(kNotedSignals[i], &g_previous_noted[i], nullptr);
  }
  for (std::size_t i = 0; i < std::size(kFatalSignals); ++i) {
    ::sigaction(kFatalSignals[i], &g_previous_fatal[i], nullptr);
  }
  for (std::size_t i = 0; i < std::size(kIgnoredSignals); ++i) {
    ::sigaction(kIgnoredSignals[i], &g_previous_ignored[i], nullptr);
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
      } else if (s == SIGTSTP) {
        notes.stop = true;
      } else if (s == SIGCONT || s == SIGWINCH) {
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
void stop_as_asked() {
  struct sigaction stop {};
  stop.sa_handler = SIG_DFL;
  sigemptyset(&stop.sa_mask);
  struct sigaction ours {};
  ::sigaction(SIGTSTP, &stop, &ours);
  ::raise(SIGTSTP);
  ::sigaction(SIGTSTP, &ours, nullptr);
}

}  // namespace kistwart
