#include "platform/posix/terminal_capabilities.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include <fcntl.h>
#include <stdlib.h>
#include <termios.h>
#include <unistd.h>

#include "support/temp_dir.h"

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
    const TerminalCapabilities found = terminal_capabilities(c.term, names_gnu_screen(c.sty), pty.fd());
    EXPECT_EQ(found.background_erase, c.background_erase);
    EXPECT_EQ(found.repeat, c.repeat);
  }
}

TEST(TerminalCapabilities, TheLineDrawingSetWhereTheEntrySwitchesG0AndHasEveryBoxLetter) {
  const struct {
    const char* term;
    const char* sty;
    bool line_drawing;
  } cases[] = {
      {"xterm-256color", nullptr, true},
      {"xterm-256color", "4242.pts-1.host", false},  // GNU screen may garble it
      {"vt100", nullptr, false},                     // by SO and SI, which need G1 set up first
      {"dumb", nullptr, false},
  };
  Pty pty;
  ASSERT_GE(pty.fd(), 0);
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string("TERM ") + c.term + ", STY " + (c.sty ? c.sty : "unset"));
    EXPECT_EQ(terminal_capabilities(c.term, names_gnu_screen(c.sty), pty.fd()).line_drawing, c.line_drawing);
  }
}

// Entries of our own, compiled for the test: forms of rep and acsc that the base set lacks.
TEST(TerminalCapabilities, OnlyTheEcma48RepAndACompleteAcscCount) {
  const struct {
    const char* name;
    const char* entry;  // after the name
    bool repeat;
    bool line_drawing;
  } cases[] = {
      {"kistwart-ecma", "bce, rep=%p1%c\\E[%p2%{1}%-%db, smacs=\\E(0, rmacs=\\E(B, acsc=jjkkllmmnnqqttuuvvwwxx,",
       true, true},
      // avatar's form: the glyph, then its count as a byte.
      {"kistwart-avatar", "bce, rep=\\031%p1%c%p2%c,", false, false},
      {"kistwart-no-tee", "smacs=\\E(0, rmacs=\\E(B, acsc=jjkkllmmnnqquuvvwwxx,", false, false},
  };
  testing::TempDir directory;
  {
    std::ofstream source(directory / "entries.src");
    for (const auto& c : cases) source << c.name << "|a test entry,\n\tcols#80, lines#50, " << c.entry << "\n";
  }
  const std::string compile = "tic -o " + directory.path() + " " + (directory / "entries.src") + " 2>/dev/null";
  if (std::system(compile.c_str()) != 0) GTEST_SKIP() << "no tic to compile the entries";
  ASSERT_EQ(::setenv("TERMINFO", directory.path().c_str(), 1), 0);
  Pty pty;
  ASSERT_GE(pty.fd(), 0);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const TerminalCapabilities found = terminal_capabilities(c.name, false, pty.fd());
    EXPECT_TRUE(found.background_erase || std::string(c.entry).find("bce") == std::string::npos);
    EXPECT_EQ(found.repeat, c.repeat);
    EXPECT_EQ(found.line_drawing, c.line_drawing);
  }
  ::unsetenv("TERMINFO");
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
    EXPECT_EQ(terminal_capabilities("vt100", false, pty.fd()).line_end, c.line_end);
  }
  int pipe_ends[2];
  ASSERT_EQ(::pipe(pipe_ends), 0);
  EXPECT_EQ(line_end_of(pipe_ends[1]), LineEnd::kCarriageReturnLineFeed) << "not a terminal";
  ::close(pipe_ends[0]);
  ::close(pipe_ends[1]);
}

}  // namespace
}  // namespace kistwart
