#include "platform/posix/terminal_system.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <span>
#include <string>
#include <utility>

#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/error.h"
#include "platform/input/input_decoder.h"
#include "platform/posix/readiness.h"
#include "platform/posix/signals.h"
#include "platform/posix/terminal_capabilities.h"
#include "platform/posix/full_screen_sequences.h"

namespace kistwart {
namespace {

constexpr std::size_t kInputCapacity = 4096;

}  // namespace

TerminalSystem::TerminalSystem(int input_fd, int output_fd)
    : in_(input_fd),
      out_(output_fd),
      input_is_tty_(::isatty(input_fd) == 1),
      output_is_tty_(::isatty(output_fd) == 1),
      in_gnu_screen_(names_gnu_screen(std::getenv("STY"))) {
  input_.reserve(kInputCapacity);
  if (!install_signal_handlers(in_, out_)) {
    refusal_ = "cannot make the signal pipe: " + system_words(errno);
    return;
  }
  if (keep_waitable(in_)) {
    if (output_fd == input_fd) {
      out_ = in_;
    } else {
      keep_waitable(out_);
    }
  }
}

bool TerminalSystem::keep_waitable(int& fd) {
  const int copy = waitable(fd);
  if (copy < 0) {
    refusal_ = "cannot wait on descriptor " + std::to_string(fd) + ": " + system_words(errno);
    return false;
  }
  if (copy != fd) copies_.push_back(copy);
  fd = copy;
  return true;
}

TerminalSystem::~TerminalSystem() {
  remove_signal_handlers();
  for (int fd : copies_) ::close(fd);
}

const char* TerminalSystem::terminal_type() const { return std::getenv("TERM"); }

bool TerminalSystem::error_output_is_output() const {
  struct stat output {};
  struct stat error {};
  if (::fstat(out_, &output) != 0 || ::fstat(STDERR_FILENO, &error) != 0) return false;
  return output.st_dev == error.st_dev && output.st_ino == error.st_ino;
}

ColorMode TerminalSystem::color_mode() const {
  return color_mode_from_env(std::getenv("COLORTERM"), in_gnu_screen_);
}

WindowSize TerminalSystem::size() {
  winsize size{};
  if (::ioctl(out_, TIOCGWINSZ, &size) != 0) return {};
  return {size.ws_row, size.ws_col};
}

// Not under Konsole, which grows its pty as asked but not its window: the program would draw
// rows the user cannot see.
void TerminalSystem::request_size() {
  const char* konsole = std::getenv("KONSOLE_VERSION");
  if (konsole == nullptr || *konsole == '\0') write(kResizeRequest);
}

void TerminalSystem::raw_modes_on() {
  if (!input_mode_) raw_modes_again();
}

void TerminalSystem::raw_modes_again() {
  if (!input_is_tty_) return;
  // A job in the background that changed its terminal would be stopped over and over: it waits,
  // stopped, for the shell's fg.
  wait_for_foreground(in_);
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
  const OutputStopHeld from_anywhere;
  // Unread input (late mouse reports above all) must not spill into the shell.
  ::tcsetattr(in_, TCSAFLUSH, &saved_modes_);
  input_mode_ = false;
}

void TerminalSystem::screen_on() {
  if (!capabilities_known_) {
    capabilities_ = terminal_capabilities(terminal_type(), in_gnu_screen_, out_);
    capabilities_known_ = true;
  }
  wait_for_foreground(in_);
  pending_ = kScreenOn;
  set_up_pending_ = true;
  // The first drawing covers a window of the frame's size; a larger one is blanked for the cells
  // beyond it.
  const WindowSize window = size();
  if (!window.known() || window.rows > TextConsole::kRows || window.columns > TextConsole::kColumns) {
    pending_ += kClearScreen;
  }
  // Sent with the first drawing, in one write; a crash restores the screen from then on.
}

void TerminalSystem::screen_off() {
  const OutputStopHeld from_anywhere;
  // A set-up never sent needs no teardown; a clear not sent yet, none either.
  const bool was_set_up = !std::exchange(set_up_pending_, false);
  pending_.clear();
  if (was_set_up) write(std::string_view(kRestore, sizeof kRestore - 1));
  crash_restores_screen(false);
}

// Sent with the repaint that follows, in one write.
void TerminalSystem::clear_screen() { pending_ += kClearScreen; }

Ready TerminalSystem::wait_ready(int timeout_ms, Listen listen) {
  const bool for_input = listen == Listen::kNotesAndInput && input_open_;
  Watched watched[] = {{signal_pipe()}, {for_input ? in_ : -1}};
  if (!wait_for(watched, timeout_ms)) {
    // A signal ends the wait as a note does; any other failure is the device's.
    if (errno != EINTR && for_input) {
      throw RuntimeError(ErrorCode::kDeviceIoError, "cannot wait for the terminal's input: " + system_words(errno));
    }
    return {};
  }
  // A closed standard input is no input.
  if (watched[1].closed) input_open_ = false;
  return {watched[0].ready, watched[1].ready};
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
    Decoded decoded = decode_input(std::span(input_).subspan(used), stalled, input_state_);
    input_state_ = decoded.state;
    if (decoded.kind == Decoded::Kind::kNeedMore) break;
    if (decoded.kind == Decoded::Kind::kKey) devices.keys.push(decoded.key);
    if (decoded.kind == Decoded::Kind::kMouse) devices.mouse.report(decoded.mouse);
    used += std::max<std::size_t>(decoded.length, 1);
  }
  input_.erase(input_.begin(), input_.begin() + static_cast<std::ptrdiff_t>(std::min(used, input_.size())));
}

Notes TerminalSystem::take_notes() { return take_signal_notes(); }

void TerminalSystem::stop() { stop_as_asked(); }

// The core makes the renderer; this terminal's capabilities reach it before its first drawing.
void TerminalSystem::present(const TextConsole::Cells& frame, Renderer& renderer, std::string& out) {
  renderer.set_capabilities(capabilities_);
  renderer.render(frame, out);
}

void TerminalSystem::write(std::string_view bytes) {
  std::string joined;
  if (!pending_.empty()) {
    joined = std::exchange(pending_, {}) + std::string(bytes);
    bytes = joined;
    // Before the bytes go: a crash while they are on their way restores the screen too.
    if (std::exchange(set_up_pending_, false)) crash_restores_screen(true);
  }
  while (!bytes.empty()) {
    ssize_t n = ::write(out_, bytes.data(), bytes.size());
    if (n > 0) {
      bytes.remove_prefix(static_cast<std::size_t>(n));
    } else if (n < 0 && errno == EINTR) {
      continue;
    } else if (n < 0 && errno == EAGAIN) {
      Watched output[] = {{out_, true}};
      wait_for(output, 100);
    } else {
      // A terminal gone is noticed by the next read as a hang-up; a file or a pipe that takes
      // no more is told to whoever asks (the help text must not end well on a full disk).
      if (output_failure_.empty()) output_failure_ = system_words(n < 0 ? errno : ENOSPC);
      return;
    }
  }
}

}  // namespace kistwart
