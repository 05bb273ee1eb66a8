#include "platform/platform.h"

#include <gtest/gtest.h>

#include "support/scripted_backend.h"

namespace kistwart {
namespace {

using namespace std::chrono_literals;

class PlatformTest : public ::testing::Test {
 protected:
  Devices devices;
  ScriptedBackend script{devices};
  Platform platform{devices, script};
};

TEST_F(PlatformTest, BusyCountsBecomeRealWaitsAt60000ASecond) {
  script.then_idle(2);
  platform.pause(6000);
  EXPECT_EQ(script.waited(), 100ms);
  platform.pause(85000);
  EXPECT_EQ(script.waited(), 100ms + 1416666us);
}

TEST_F(PlatformTest, SettingTheScreenSizeNeedsTheTerminal) {
  script.terminal.screen = false;
  EXPECT_THROW(platform.set_screen_size(), RuntimeError);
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
  EXPECT_EQ(script.steps_left(), 0u);
  EXPECT_TRUE(devices.keys.empty());
}

TEST_F(PlatformTest, TheErrorReportsPauseIsNeverShortened) {
  int waits_at_400ms = 0;
  script.at(50ms, ScriptedBackend::key(Key::character('x')));
  script.at(60ms, ScriptedBackend::press(10, 10));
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
  standard_error_report(platform, RuntimeError(ErrorCode::kPathNotFound,
                                               "cannot open GAME_9 in /tmp/\x1b]2;x\a\x9b\xc3\xa4: No such file"));
  EXPECT_EQ(script.error_output(), "kistwart: cannot open GAME_9 in /tmp/?]2;x?\x9b\xc3\xa4: No such file\n");
}

TEST_F(PlatformTest, ErrorReportOnTheScreenIsPrintedAgainAfterwards) {
  platform.set_screen_size();
  TextConsole& c = platform.console();
  c.color(7, 1);
  c.cls();
  c.locate(49, 1);
  script.then_idle(1).then_key(Key::escape());
  standard_error_report(platform, ErrorCode::kIllegalFunctionCall);
  // Printed from row 49: every line end there scrolls, so the report ends on rows 46 to 49.
  EXPECT_EQ(c.row_text(46).substr(0, 61), "Illegal function call in module KISTWART at address 0001:0005");
  EXPECT_EQ(c.row_text(48).substr(0, 31), "Hit any key to return to system");
  EXPECT_FALSE(script.full_screen());
  EXPECT_EQ(script.line_output(), "Illegal function call in module KISTWART at address 0001:0005\n");
}

}  // namespace
}  // namespace kistwart
