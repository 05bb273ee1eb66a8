#include "platform/posix/terminal_backend.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>

#include <fcntl.h>
#include <sys/select.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include "platform/error.h"
#include "platform/input/input_decoder.h"
#include "platform/display/window_size.h"

namespace kistwart {
namespace {

using namespace std::chrono_literals;

// Every other mouse mode off first, so that only the reports we decode arrive.
constexpr std::string_view kMouseOff = "\x1b[?1003l\x1b[?1002l\x1b[?1000l\x1b[?1015l\x1b[?1005l\x1b[?1006l";
// In layers, each mode on its own: a terminal that lacks a later one still reports clicks.
constexpr std::string_view kMouseOn = "\x1b[?1000h\x1b[?1002h\x1b[?1003h\x1b[?1006h";
constexpr std::string_view kScreenOn = "\x1b[?1049h\x1b[?25l\x1b[?7l\x1b[0m\x1b[2J";
// The teardown order: mouse off, colours, cursor, wrapping, alternate screen. The screen is
// blanked first, so that a terminal without an alternate screen is left clean too.
constexpr char kRestore[] =
    "\x1b[?1003l\x1b[?1002l\x1b[?1000l\x1b[?1015l\x1b[?1005l\x1b[?1006l"
    "\x1b[0m\x1b[2J\x1b[H\x1b[?25h\x1b[?7h\x1b[?1049l";
constexpr std::string_view kResizeRequest = "\x1b[8;50;80t";

constexpr auto kEscapeDeadline = 30ms;
constexpr auto kResizeGrace = 500ms;
constexpr std::size_t kInputCapacity = 4096;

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

void install_handlers() {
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

void remove_handlers() {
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

// Which of the signal pipe, `input` and `output` are ready (-1 leaves one out), waiting up to
// `timeout_ms`. select(), not poll(): macOS poll() does not work on terminals. Returns false
// with errno set when the wait itself fails.
struct Ready {
  bool signal = false;
  bool input = false;
  bool output = false;
};

bool wait_ready(int input, int output, int timeout_ms, Ready& ready) {
  fd_set readable;
  fd_set writable;
  FD_ZERO(&readable);
  FD_ZERO(&writable);
  int top = -1;
  auto add = [&top](int fd, fd_set& set) {
    if (fd < 0 || fd >= FD_SETSIZE) return;
    FD_SET(fd, &set);
    top = std::max(top, fd);
  };
  auto is_set = [](int fd, fd_set& set) { return fd >= 0 && fd < FD_SETSIZE && FD_ISSET(fd, &set); };
  add(g_signal_pipe[0], readable);
  add(input, readable);
  add(output, writable);
  timeval timeout{timeout_ms / 1000, static_cast<suseconds_t>(timeout_ms % 1000) * 1000};
  ready = {};
  if (::select(top + 1, &readable, &writable, nullptr, &timeout) < 0) return false;
  ready.signal = is_set(g_signal_pipe[0], readable);
  ready.input = is_set(input, readable);
  ready.output = is_set(output, writable);
  return true;
}

}  // namespace

TerminalBackend::TerminalBackend(Devices& devices, int input_fd, int output_fd)
    : devices_(devices),
      in_(input_fd),
      out_(output_fd),
      input_is_tty_(::isatty(input_fd) == 1),
      output_is_tty_(::isatty(output_fd) == 1),
      mouse_available_(no_mouse_reason(input_is_tty_, output_is_tty_, std::getenv("TERM")) == NoMouse::kNone),
      renderer_(color_mode_from_env(std::getenv("COLORTERM"), std::getenv("STY"))) {
  g_output_fd = out_;
  g_input_fd = in_;
  install_handlers();
  input_.reserve(kInputCapacity);
}

TerminalBackend::~TerminalBackend() {
  try {
    flush();
  } catch (...) {
    // A signal noticed this late changes nothing: the program is ending anyway.
  }
  leave_full_screen();
  restore_modes();
  remove_handlers();
}

void TerminalBackend::start_input_mode() {
  if (input_mode_ || !input_is_tty_) return;
  if (!modes_saved_) {
    if (::tcgetattr(in_, &saved_modes_) != 0) return;
    g_saved_modes = saved_modes_;
    modes_saved_ = true;
    g_modes_saved = 1;
  }
  termios raw = saved_modes_;
  // Keys one by one, unechoed; Ctrl+C, Ctrl+Z and Ctrl+\ keep working as in every terminal program.
  raw.c_iflag &= ~static_cast<tcflag_t>(IXON | ICRNL | INLCR | IGNCR | ISTRIP | BRKINT | INPCK | PARMRK);
  raw.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO | ECHONL | IEXTEN);
  raw.c_lflag |= ISIG;
  raw.c_cflag |= CS8;
  raw.c_cc[VMIN] = 1;
  raw.c_cc[VTIME] = 0;
  if (::tcsetattr(in_, TCSANOW, &raw) == 0) input_mode_ = true;
}

void TerminalBackend::restore_modes() {
  if (input_mode_) {
    // Unread input (late mouse reports above all) must not spill into the shell.
    ::tcsetattr(in_, TCSAFLUSH, &saved_modes_);
    input_mode_ = false;
  }
}

bool TerminalBackend::query_size() {
  winsize size{};
  if (::ioctl(out_, TIOCGWINSZ, &size) != 0 || size.ws_row == 0 || size.ws_col == 0) return false;
  rows_ = size.ws_row;
  columns_ = size.ws_col;
  return true;
}

bool TerminalBackend::size_fits() const {
  return rows_ >= TextConsole::kRows && columns_ >= TextConsole::kColumns;
}

void TerminalBackend::enter_full_screen() {
  if (full_screen_) return;
  if (!output_is_tty_ || !query_size()) throw RuntimeError(ErrorCode::kIllegalFunctionCall, too_small_detail(0, 0));
  if (!size_fits()) {
    write_all(kResizeRequest);
    auto give_up = Clock::now() + kResizeGrace;
    while (!size_fits() && Clock::now() < give_up) {
      Ready ready;
      wait_ready(-1, -1, 25, ready);
      handle_signals();
      query_size();
    }
    if (!size_fits()) throw RuntimeError(ErrorCode::kIllegalFunctionCall, too_small_detail(rows_, columns_));
  }
  start_input_mode();
  full_screen_ = true;
  show_screen();
}

void TerminalBackend::show_screen() {
  std::string setup(kMouseOff);
  setup += kScreenOn;
  setup += kMouseOn;
  write_all(setup);
  g_screen_active = 1;
  // The next flush draws every cell; until then the terminal shows its cleared screen.
  renderer_.set_size(rows_, columns_);
}

void TerminalBackend::repaint() {
  renderer_.invalidate();
  flush();
}

void TerminalBackend::leave_full_screen() {
  if (!full_screen_) return;
  full_screen_ = false;
  write_all(std::string_view(kRestore, sizeof kRestore - 1));
  g_screen_active = 0;
  restore_modes();
}

void TerminalBackend::flush() {
  output_ += devices_.console.take_line_output();
  if (full_screen_) {
    renderer_.render(shown_frame(devices_, rows_, columns_), output_);
  }
  if (devices_.console.take_bells() > 0) output_ += '\a';
  write_all(output_);
  output_.clear();
}

void TerminalBackend::wait(std::chrono::microseconds duration, Wake wake) {
  flush();
  start_input_mode();
  const auto deadline = Clock::now() + duration;
  const WakeWatch watch(devices_, wake);
  for (;;) {
    auto now = Clock::now();
    int timeout = milliseconds_until(deadline, now);
    if (!input_.empty()) timeout = std::min(timeout, milliseconds_until(last_input_ + kEscapeDeadline, now));
    Ready ready;
    if (!wait_ready(input_open_ ? in_ : -1, -1, timeout, ready)) {
      // A closed standard input is no input; any other failure but a signal is the device's.
      if (errno == EBADF && input_open_) {
        input_open_ = false;
      } else if (errno != EINTR) {
        throw RuntimeError(ErrorCode::kDeviceIoError, "cannot wait for the terminal's input: " + system_words(errno));
      }
    }
    if (ready.signal) handle_signals();
    bool pointer_news = false;
    if (ready.input) pointer_news = read_input();
    now = Clock::now();
    if (!input_.empty() && now - last_input_ >= kEscapeDeadline) {
      decode_input_buffer(true);
      pointer_news = true;
    }
    if (pointer_news) flush();
    if (now >= deadline || watch.woken()) return;
  }
}

bool TerminalBackend::read_input() {
  std::uint8_t chunk[512];
  std::size_t room = std::min(sizeof chunk, kInputCapacity - input_.size());
  ssize_t n = ::read(in_, chunk, room);
  if (n < 0) {
    if (errno == EINTR || errno == EAGAIN) return false;
    n = 0;
  }
  if (n == 0) {
    // A terminal that went away is a hang-up; a redirected input that ended just stops.
    if (input_is_tty_) throw SignalEnd(SIGHUP);
    input_open_ = false;
    return false;
  }
  input_.insert(input_.end(), chunk, chunk + n);
  last_input_ = Clock::now();
  decode_input_buffer(false);
  return true;
}

void TerminalBackend::decode_input_buffer(bool stalled) {
  std::size_t used = 0;
  while (used < input_.size()) {
    Decoded d = decode_input(std::span(input_).subspan(used), stalled, input_state_);
    input_state_ = d.state;
    if (d.kind == Decoded::Kind::kNeedMore) break;
    if (d.kind == Decoded::Kind::kKey) devices_.keys.push(d.key);
    if (d.kind == Decoded::Kind::kMouse) devices_.mouse.report(d.mouse);
    used += std::max<std::size_t>(d.length, 1);
  }
  input_.erase(input_.begin(), input_.begin() + static_cast<std::ptrdiff_t>(std::min(used, input_.size())));
}

namespace {

// What the signals noted since the last look ask for, the pipe read to its end.
struct SignalNotes {
  bool any = false;
  int ending = 0;  // the first ending signal, 0 if none
  bool stop = false;
  bool resize = false;
};

SignalNotes take_signal_notes() {
  SignalNotes notes;
  if (g_signal_pipe[0] < 0) return notes;
  unsigned char bytes[32];
  ssize_t n = 0;
  while ((n = ::read(g_signal_pipe[0], bytes, sizeof bytes)) > 0) {
    notes.any = true;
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

// The stop Ctrl+Z asks for, by SIGTSTP's default action. Never SIGSTOP: where no shell could
// resume us (we lead our own session), the system discards this stop and we carry on at once.
void stop_as_asked() {
  struct sigaction stop {};
  stop.sa_handler = SIG_DFL;
  sigemptyset(&stop.sa_mask);
  struct sigaction ours {};
  ::sigaction(SIGTSTP, &stop, &ours);
  ::raise(SIGTSTP);
  ::sigaction(SIGTSTP, &ours, nullptr);
}

}  // namespace

void TerminalBackend::handle_signals() {
  for (;;) {
    const SignalNotes notes = take_signal_notes();
    if (!notes.any) return;
    // An end wins over a stop that came with it.
    if (notes.ending != 0) throw SignalEnd(notes.ending);
    if (notes.stop) {
      suspend();
    } else if (notes.resize && full_screen_) {
      query_size();
      write_all("\x1b[0m\x1b[2J");
      renderer_.set_size(rows_, columns_);
      repaint();
    }
  }
}

void TerminalBackend::suspend() {
  const bool had_screen = full_screen_;
  const bool had_input_mode = input_mode_;
  if (had_screen) {
    write_all(std::string_view(kRestore, sizeof kRestore - 1));
    g_screen_active = 0;
  }
  restore_modes();
  stop_as_asked();
  if (had_input_mode) start_input_mode();
  if (had_screen) {
    query_size();
    show_screen();
    flush();
  }
}

void TerminalBackend::write_all(std::string_view bytes) {
  while (!bytes.empty()) {
    ssize_t n = ::write(out_, bytes.data(), bytes.size());
    if (n > 0) {
      bytes.remove_prefix(static_cast<std::size_t>(n));
    } else if (n < 0 && errno == EINTR) {
      continue;
    } else if (n < 0 && errno == EAGAIN) {
      Ready ready;
      wait_ready(-1, out_, 100, ready);
    } else {
      return;  // the terminal is gone; the next read notices the hang-up
    }
  }
}

}  // namespace kistwart
