/*
 * Runs the platform layer on a scripted backend, which supplies keys, clicks and idle time and
 * records waits and output. One group covers pauses, the switch to full screen and the error
 * report, which behaves differently in line mode, on the full screen and with redirected output.
 * The others check the plain text helpers: the reason for having no mouse, and the masking of
 * control characters in messages.
 */
#include "platform/platform.h"

#include <gtest/gtest.h>

#include "support/scripted_backend.h"

namespace kistwart {
namespace {

using namespace std::chrono_literals;

class PlatformTest : public ::testing::Test {
 protected:
  // Has to come first: the backend and the platform are both built on these devices.
  Devices devices;
  ScriptedBackend script{devices};
  Platform platform{devices, script};
};

TEST_F(PlatformTest, BusyCountsBecomeRealWaitsAt60000ASecond) {
  script.then_idle(2);
  // 6000 / 60000 of a second is 100 ms; the 85000 below make 1.416666 s, cut off to whole
  // microseconds.
  platform.pause(6000);
  EXPECT_EQ(script.waited(), 100ms);
  platform.pause(85000);
  EXPECT_EQ(script.waited(), 100ms + 1416666us);
}

TEST_F(PlatformTest, SettingTheScreenSizeNeedsTheTerminal) {
  script.terminal.screen = false;
  EXPECT_THROW(platform.set_screen_size(), RuntimeError);
  // A refused switch must leave the console in line mode.
  EXPECT_FALSE(platform.console().full_screen());
  script.terminal.screen = true;
  platform.set_screen_size();
  EXPECT_TRUE(platform.console().full_screen());
  EXPECT_TRUE(script.full_screen());
}

TEST_F(PlatformTest, ErrorReportInLineModeWaitsForAKey) {
  script.then_key(Key::character('x'));  // typed during the short pause: thrown away
  script.then_idle(3);
  script.then_key(Key::character('y'));
  standard_error_report(platform, ErrorCode::kOverflow);
  EXPECT_EQ(script.line_output(),
            "\nOverflow in module KISTWART at address 0001:0006\n\nHit any key to return to system\n");
  // No step left shows that the report waited beyond 'x' for 'y'; the empty queue shows that
  // neither key is passed on to whatever reads next.
  EXPECT_EQ(script.steps_left(), 0u);
  EXPECT_TRUE(devices.keys.empty());
}

TEST_F(PlatformTest, TheErrorReportsPauseIsNeverShortened) {
  int waits_at_400ms = 0;
  script.at(50ms, ScriptedBackend::key(Key::character('x')));
  script.at(60ms, ScriptedBackend::press(10, 10));
  // Had the key or the click ended the pause, a second wait would have begun by now and the count
  // would be 2.
  script.at(400ms, [&](Devices&) { waits_at_400ms = script.waits(); });
  script.at(900ms, ScriptedBackend::key(Key::character('y')));
  standard_error_report(platform, ErrorCode::kOverflow);
  EXPECT_EQ(waits_at_400ms, 1) << "the pause ended early";
  EXPECT_EQ(script.steps_left(), 0u);
}

TEST_F(PlatformTest, ErrorReportWhenRedirectedDoesNotWait) {
  script.terminal.redirected = true;
  standard_error_report(platform, ErrorCode::kPathNotFound);
  EXPECT_EQ(script.line_output(), "\nPath not found in module KISTWART at address 0001:004C\n");
  EXPECT_EQ(script.waits(), 0);
}

TEST_F(PlatformTest, ThePlainLineNeverPassesAControlCharacterOn) {
  script.terminal.redirected = true;
  // Given an error with its own text, the report prints that text on one line. Escape, bell and
  // the byte 9b each turn into a question mark, while the two bytes of the umlaut stay.
  standard_error_report(platform, RuntimeError(ErrorCode::kPathNotFound,
                                               "cannot open GAME_9 in /tmp/\x1b]2;x\a\x9b\xc3\xa4: No such file"));
  EXPECT_EQ(script.error_output(), "kistwart: cannot open GAME_9 in /tmp/?]2;x??\xc3\xa4: No such file\n");
}

TEST(NoMouse, TheFirstReasonThatAppliesInPlainWords) {
  // In the first row two reasons apply, and the output is named before the missing TERM. No words
  // at all mean that nothing stands in the way of the mouse.
  const struct {
    bool input_is_terminal;
    bool output_is_terminal;
    const char* term;
    std::string_view words;
  } cases[] = {
      {true, false, nullptr, "standard output is not a terminal"},
      {false, true, "xterm", "standard input is not a terminal"},
      {true, true, nullptr, "TERM is not set"},
      {true, true, "", "TERM is empty"},
      {true, true, "dumb", "TERM is dumb"},
      {true, true, "xterm", ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(describe(no_mouse_reason(c.input_is_terminal, c.output_is_terminal, c.term)), c.words)
        << (c.term != nullptr ? c.term : "(no TERM)");
  }
}

TEST(PlainLine, MasksEveryControlAsItsOwnQuestionMark) {
  // A C1 control is a byte from 80 to 9f, or c2 followed by such a byte, which together give one
  // mark. The same bytes inside a whole UTF-8 character are kept: 82 stays in e2 82 ac but is
  // masked once ac is missing. Some literals are split because a hex escape would swallow the
  // digit 2 after it.
  const struct {
    const char* name;
    std::string text;
    std::string shown;
  } cases[] = {
      {"plain", "GAME_1/BASE.DAT", "GAME_1/BASE.DAT"},
      {"C0", "a\x1b]2;x\a\tb\n", "a?]2;x??b?"},
      {"DEL", "a\x7f", "a?"},
      {"C1 as a byte (CSI)", "a\x9b" "2J", "a?2J"},
      {"C1 bytes at both ends of the range", "\x80\x9f", "??"},
      {"C1 in UTF-8 (CSI)", "a\xc2\x9b" "2J", "a?2J"},
      {"C1 in UTF-8 (NEL, the first and the last)", "\xc2\x85\xc2\x80\xc2\x9f", "???"},
      {"no-break space, the first after C1", "a\xc2\xa0", "a\xc2\xa0"},
      {"umlaut", "B\xc3\xa4r", "B\xc3\xa4r"},
      {"a continuation byte within a character", "\xe2\x82\xac", "\xe2\x82\xac"},
      {"a character cut short", "\xe2\x82", "\xe2?"},
      {"an overlong C1", "\xc1\x9b", "\xc1?"},
      {"Latin-1", "B\xe4r", "B\xe4r"},
  };
  for (const auto& c : cases) EXPECT_EQ(without_controls(c.text), c.shown) << c.name;
}

TEST_F(PlatformTest, ErrorReportOnTheScreenIsPrintedAgainAfterwards) {
  platform.set_screen_size();
  TextConsole& c = platform.console();
  c.color(7, 1);
  c.cls();
  c.locate(49, 1);
  // The idle step covers the short pause; the key then answers the prompt.
  script.then_idle(1).then_key(Key::escape());
  standard_error_report(platform, ErrorCode::kIllegalFunctionCall);
  // Printed from row 49: every line end there scrolls, so the report ends on rows 46 to 49.
  EXPECT_EQ(c.row_text(46).substr(0, 61), "Illegal function call in module KISTWART at address 0001:0005");
  EXPECT_EQ(c.row_text(48).substr(0, 31), "Hit any key to return to system");
  EXPECT_FALSE(script.full_screen());
  // Leaving full screen takes the report off the display, so it is printed again as a line, this
  // time without the prompt.
  EXPECT_EQ(script.line_output(), "Illegal function call in module KISTWART at address 0001:0005\n");
}

}  // namespace
}  // namespace kistwart
