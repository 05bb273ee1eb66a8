#include "platform/posix/terminal_system.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <span>
#include <string>

#include <sys/ioctl.h>
#include <sys/select.h>
#include <unistd.h>

#include "platform/error.h"
#include "platform/input/input_decoder.h"
#include "platform/posix/signals.h"
#include "platform/posix/terminal_sequences.h"

namespace kistwart {
namespace {

constexpr std::size_t kInputCapacity = 4096;

// Which of the signal pipe, `input` and `output` are ready (-1 leaves one out), waiting up to
// `timeout_ms`. select(), not poll(): macOS poll() does not work on terminals. Returns false
// with errno set when the wait itself fails.
struct Selected {
  bool signal = false;
  bool input = false;
  bool output = false;
};

bool select_ready(int input, int output, int timeout_ms, Selected& selected) {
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
  add(signal_pipe(), readable);
  add(input, readable);
  add(output, writable);
  timeval timeout{timeout_ms / 1000, static_cast<suseconds_t>(timeout_ms % 1000) * 1000};
  selected = {};
  if (::select(top + 1, &readable, &writable, nullptr, timeout_ms == kNoTimeout ? nullptr : &timeout) < 0) return false;
  selected.signal = is_set(signal_pipe(), readable);
  selected.input = is_set(input, readable);
  selected.output = is_set(output, writable);
  return true;
}

}  // namespace

TerminalSystem::TerminalSystem(int input_fd, int output_fd)
    : in_(input_fd),
      out_(output_fd),
      input_is_tty_(::isatty(input_fd) == 1),
      output_is_tty_(::isatty(output_fd) == 1) {
  install_signal_handlers(in_, out_);
  input_.reserve(kInputCapacity);
}

TerminalSystem::~TerminalSystem() { remove_signal_handlers(); }

const char* TerminalSystem::terminal_type() const { return std::getenv("TERM"); }

ColorMode TerminalSystem::color_mode() const {
  return color_mode_from_env(std::getenv("COLORTERM"), std::getenv("STY"));
}

WindowSize TerminalSystem::size() {
  winsize size{};
  if (::ioctl(out_, TIOCGWINSZ, &size) != 0) return {};
  return {size.ws_row, size.ws_col};
}

void TerminalSystem::request_size() { write(kResizeRequest); }

void TerminalSystem::raw_modes_on() {
  if (input_mode_ || !input_is_tty_) return;
  if (!modes_saved_) {
    if (::tcgetattr(in_, &saved_modes_) != 0) return;
    crash_restores_modes(saved_modes_);
    modes_saved_ = true;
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

void TerminalSystem::raw_modes_off() {
  if (!input_mode_) return;
  // Unread input (late mouse reports above all) must not spill into the shell.
  ::tcsetattr(in_, TCSAFLUSH, &saved_modes_);
  input_mode_ = false;
}

void TerminalSystem::screen_on() {
  std::string setup(kMouseOff);
  setup += kScreenOn;
  setup += kMouseOn;
  write(setup);
  crash_restores_screen(true);
}

void TerminalSystem::screen_off() {
  write(std::string_view(kRestore, sizeof kRestore - 1));
  crash_restores_screen(false);
}

void TerminalSystem::clear_screen() { write(kClearScreen); }

Ready TerminalSystem::wait_ready(int timeout_ms, Listen listen) {
  const bool for_input = listen == Listen::kNotesAndInput;
  Selected selected;
  if (!select_ready(for_input && input_open_ ? in_ : -1, -1, timeout_ms, selected) && for_input) {
    // A closed standard input is no input; any other failure but a signal is the device's.
    if (errno == EBADF && input_open_) {
      input_open_ = false;
    } else if (errno != EINTR) {
      throw RuntimeError(ErrorCode::kDeviceIoError, "cannot wait for the terminal's input: " + system_words(errno));
    }
  }
  return {selected.signal, selected.input};
}

bool TerminalSystem::read_input(Devices& devices) {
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
  decode(devices, false);
  return true;
}

void TerminalSystem::decode(Devices& devices, bool stalled) {
  std::size_t used = 0;
  while (used < input_.size()) {
    Decoded d = decode_input(std::span(input_).subspan(used), stalled);
    if (d.kind == Decoded::Kind::kNeedMore) break;
    if (d.kind == Decoded::Kind::kKey) devices.keys.push(std::move(d.key));
    if (d.kind == Decoded::Kind::kMouse) devices.mouse.report(d.mouse);
    used += std::max<std::size_t>(d.length, 1);
  }
  input_.erase(input_.begin(), input_.begin() + static_cast<std::ptrdiff_t>(std::min(used, input_.size())));
}

Notes TerminalSystem::take_notes() { return take_signal_notes(); }

void TerminalSystem::stop() { stop_as_asked(); }

void TerminalSystem::write(std::string_view bytes) {
  while (!bytes.empty()) {
    ssize_t n = ::write(out_, bytes.data(), bytes.size());
    if (n > 0) {
      bytes.remove_prefix(static_cast<std::size_t>(n));
    } else if (n < 0 && errno == EINTR) {
      continue;
    } else if (n < 0 && errno == EAGAIN) {
      Selected selected;
      select_ready(-1, out_, 100, selected);
    } else {
      return;  // the terminal is gone; the next read notices the hang-up
    }
  }
}

}  // namespace kistwart
