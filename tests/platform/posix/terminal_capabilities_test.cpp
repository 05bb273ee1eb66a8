#include "platform/posix/terminal_capabilities.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <stdlib.h>
#include <termios.h>
#include <unistd.h>

namespace kistwart {
namespace {

// A pseudo-terminal's slave side, whose output modes a test sets.
class Pty {
 public:
  Pty() {
    master_ = ::posix_openpt(O_RDWR | O_NOCTTY);
    if (master_ < 0 || ::grantpt(master_) != 0 || ::unlockpt(master_) != 0) return;
    slave_ = ::open(::ptsname(master_), O_RDWR | O_NOCTTY);
  }
  ~Pty() {
    if (slave_ >= 0) ::close(slave_);
    if (master_ >= 0) ::close(master_);
  }
  Pty(const Pty&) = delete;
  Pty& operator=(const Pty&) = delete;

  int fd() const { return slave_; }
  bool set_output_modes(tcflag_t on, tcflag_t off) const {
    termios modes{};
    if (::tcgetattr(slave_, &modes) != 0) return false;
    modes.c_oflag = (modes.c_oflag | on) & ~off;
    return ::tcsetattr(slave_, TCSANOW, &modes) == 0;
  }

 private:
  int master_ = -1;
  int slave_ = -1;
};

TEST(TerminalCapabilities, BceAndRepAsTheTerminfoEntryHasThemAndNeitherInsideGnuScreen) {
  // Entries of the ncurses base set that every system with terminfo has.
  const struct {
    const char* term;
    const char* sty;
    bool background_erase;
    bool repeat;
  } cases[] = {
      {"xterm-256color", nullptr, true, true},
      {"linux", nullptr, true, false},
      {"vt100", nullptr, false, false},
      {"xterm-256color", "4242.pts-1.host", false, false},
      {"xterm-256color", "", true, true},
      {"no-such-terminal-anywhere", nullptr, false, false},
      {"", nullptr, false, false},
      {nullptr, nullptr, false, false},
  };
  Pty pty;
  ASSERT_GE(pty.fd(), 0);
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string("TERM ") + (c.term ? c.term : "unset") + ", STY " + (c.sty ? c.sty : "unset"));
    const TerminalCapabilities found = terminal_capabilities(c.term, c.sty, pty.fd());
    EXPECT_EQ(found.background_erase, c.background_erase);
    EXPECT_EQ(found.repeat, c.repeat);
  }
}

TEST(TerminalCapabilities, ALineEndIsLfAloneOnlyWhereOutputProcessingAddsTheCr) {
  const struct {
    const char* name;
    tcflag_t on, off;
    LineEnd line_end;
  } cases[] = {
      {"LF sent as CR LF", OPOST | ONLCR, OCRNL | ONOCR, LineEnd::kLineFeed},
      {"LF sent as it is", OPOST, ONLCR | OCRNL | ONOCR, LineEnd::kCarriageReturnLineFeed},
      {"no output processing", 0, OPOST, LineEnd::kCarriageReturnLineFeed},
      {"CR sent as LF", OPOST | ONLCR | OCRNL, 0, LineEnd::kNone},
      {"CR dropped at column 1", OPOST | ONLCR | ONOCR, OCRNL, LineEnd::kNone},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Pty pty;
    ASSERT_TRUE(pty.set_output_modes(c.on, c.off));
    EXPECT_EQ(line_end_of(pty.fd()), c.line_end);
    EXPECT_EQ(terminal_capabilities("vt100", nullptr, pty.fd()).line_end, c.line_end);
  }
  int pipe_ends[2];
  ASSERT_EQ(::pipe(pipe_ends), 0);
  EXPECT_EQ(line_end_of(pipe_ends[1]), LineEnd::kCarriageReturnLineFeed) << "not a terminal";
  ::close(pipe_ends[0]);
  ::close(pipe_ends[1]);
}

}  // namespace
}  // namespace kistwart
