#include "platform/input/mouse_services.h"

#include <limits>
#include <span>
#include <string>

#include <gtest/gtest.h>

#include "platform/input/input_decoder.h"

namespace kistwart {
namespace {

using Kind = MouseReport::Kind;
using Button = MouseReport::Button;

MouseReport press(int row, int column, Button b = Button::kLeft) { return {Kind::kPress, b, row, column}; }
MouseReport release(int row, int column, Button b = Button::kLeft) { return {Kind::kRelease, b, row, column}; }
// With no button named, a motion says that none is held, so a test that drags has to pass the
// button.
MouseReport motion(int row, int column, Button b = Button::kNone) { return {Kind::kMotion, b, row, column}; }

class MouseTest : public ::testing::Test {
 protected:
  MouseTest() {
    driver.set_clock([this] { return now; });
    mouse.init();
    mouse.confine({3, 1, 50, 80});
  }
  Pointer poll() { return mouse.poll(); }
  MouseDriver::Clock::time_point now{};
  MouseDriver driver{true};
  Mouse mouse{driver};
};

TEST(MouseServices, WithoutADriverNothingIsCalled) {
  MouseDriver driver(false);
  Mouse mouse(driver);
  EXPECT_FALSE(mouse.present());
  EXPECT_FALSE(mouse.init());
  mouse.confine({3, 1, 50, 80});
  mouse.show();
  driver.report({Kind::kPress, Button::kLeft, 15, 38});
  EXPECT_FALSE(mouse.present());
  EXPECT_FALSE(driver.pointer_shown());
  EXPECT_EQ(mouse.poll(), Pointer{}) << "no driver is polled";
}

TEST_F(MouseTest, ADriverAnswersItsReset) {
  EXPECT_TRUE(mouse.present());
  EXPECT_TRUE(driver.reset());
}

TEST_F(MouseTest, ThePointerStartsInTheMiddle) {
  Pointer state = poll();
  EXPECT_EQ(state.row, 26);
  EXPECT_EQ(state.column, 41);
}

TEST_F(MouseTest, CellsRoundTripAndStayWithinTheBorder) {
  const struct {
    int row, column;
    std::int16_t polled_row, polled_column;
  } cases[] = {{15, 38, 15, 38}, {50, 80, 50, 80}, {3, 1, 3, 1},
               {1, 1, 3, 1},      // above the border: kept on row 3
               {60, 200, 50, 80}};  // a larger terminal's far corner
  for (const auto& c : cases) {
    driver.report(motion(c.row, c.column));
    Pointer state = poll();
    EXPECT_EQ(state.row, c.polled_row) << c.row << "," << c.column;
    EXPECT_EQ(state.column, c.polled_column) << c.row << "," << c.column;
  }
}

TEST(MouseServices, DriverUnitsRoundHalvesToEven) {
  // The cell is units / 8 + 1, and a half goes to the even neighbour: 4 gives 1.5 and so 2, 12
  // gives 2.5 and also 2, 20 gives 3.5 and so 4. Rounding halves up would turn 12 into 3.
  const std::pair<std::int16_t, std::int16_t> cases[] = {
      {0, 1}, {8, 2}, {632, 80}, {392, 50}, {3, 1}, {4, 2}, {12, 2}, {20, 4}, {5, 2}};
  for (auto [units, cell] : cases) EXPECT_EQ(driver_units_to_cell(units), cell) << units;
}

TEST_F(MouseTest, PositionsBeyondSixteenBitsAreTakenAtTheBorder) {
  const struct {
    MouseReport report;
    std::int16_t row, column;
  } cases[] = {
      {press(std::numeric_limits<int>::max(), std::numeric_limits<int>::max()), 50, 80},
      {motion(std::numeric_limits<int>::min(), std::numeric_limits<int>::min()), 3, 1},
      {motion(70'000, -70'000), 50, 1},
      {release(4097, 4096), 50, 80},
  };
  for (const auto& c : cases) {
    driver.report(c.report);
    const Pointer state = poll();
    EXPECT_EQ(state.row, c.row) << c.report.row;
    EXPECT_EQ(state.column, c.column) << c.report.column;
  }
}

// A terminal's reports as the decoder reads them, one after the other.
void feed(MouseDriver& driver, const std::string& bytes) {
  std::span<const std::uint8_t> rest(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
  while (!rest.empty()) {
    const Decoded d = decode_input(rest, true);
    // On a failure this returns from feed only, and the calling test goes on. The message leaves
    // out the first byte, the escape, so that it prints as plain text.
    ASSERT_EQ(d.kind, Decoded::Kind::kMouse) << "not a report: " << bytes.substr(1);
    driver.report(d.mouse);
    // The decoder takes one report at a time, so its length leads to the next one.
    rest = rest.subspan(d.length);
  }
}

TEST_F(MouseTest, TheTerminalsReleasesLetTheButtonsUp) {
  const struct {
    const char* name;
    std::string bytes;  // after a left press at row 15, column 38
    bool held;
  } cases[] = {
      {"SGR release of the left button", "\x1b[<0;38;15m", false},
      {"SGR release naming no button", "\x1b[<3;38;15m", false},
      {"SGR release of the right button", "\x1b[<2;38;15m", true},
      {"SGR release of the middle button", "\x1b[<1;38;15m", true},
      {"X10 release, which names none", "\x1b[M#F/", false},
      {"SGR motion with no button", "\x1b[<35;39;15M", false},
      {"SGR motion with no button, as 31", "\x1b[<31;39;15M", false},
      {"SGR drag with the left button", "\x1b[<32;39;15M", true},
      {"wheel", "\x1b[<64;38;15M", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    mouse.init();
    feed(driver, "\x1b[<0;38;15M");
    EXPECT_EQ(poll().buttons.left, true);
    feed(driver, c.bytes);
    EXPECT_EQ(driver.held(), c.held);
    now += MouseDriver::kRepeatDelay;
    EXPECT_EQ(poll().buttons.left, c.held) << "a held button repeats";
  }
}

TEST_F(MouseTest, AShortClickIsNeverLost) {
  driver.report(press(15, 38));
  driver.report(release(15, 38));
  Pointer first = poll();
  EXPECT_EQ(first.buttons.left, true);
  EXPECT_EQ(first.buttons.right, false);
  EXPECT_EQ(poll().buttons.left, false);
}

TEST_F(MouseTest, AHeldButtonReadsDownAtItsPressThenFromTheRepeatDelayOnUntilReleased) {
  using namespace std::chrono_literals;
  driver.report(press(15, 38, Button::kRight));
  // Polls every 100 ms: down at the press, up while a click could still end, then down.
  std::string seen;
  for (int i = 0; i < 8; ++i) {
    seen += poll().buttons.right ? 'D' : '.';
    EXPECT_TRUE(driver.held());
    now += 100ms;
  }
  EXPECT_EQ(seen, "D...DDDD");
  driver.report(release(15, 38, Button::kRight));
  EXPECT_EQ(poll().buttons.right, false);
  EXPECT_FALSE(driver.held());
}

TEST_F(MouseTest, APressIsReadWhereItWasMade) {
  driver.report(press(46, 78));
  driver.report(motion(48, 70, Button::kLeft));  // moved on before the poll
  driver.report(release(48, 70));
  Pointer first = poll();
  EXPECT_EQ(first.row, 46);
  EXPECT_EQ(first.column, 78);
  EXPECT_EQ(first.buttons.left, true);
  Pointer next = poll();
  EXPECT_EQ(next.row, 48);
  EXPECT_EQ(next.column, 70);
  EXPECT_EQ(next.buttons.left, false);
}

TEST_F(MouseTest, MiddleButtonAndWheelLeaveAHeldButtonHeld) {
  using namespace std::chrono_literals;
  driver.report(press(15, 38));
  EXPECT_EQ(poll().buttons.left, true);
  now += 500ms;
  for (Button other : {Button::kMiddle, Button::kWheel}) {
    driver.report(press(15, 38, other));
    driver.report(release(15, 38, other));
    EXPECT_EQ(poll().buttons.left, true);
    EXPECT_TRUE(driver.held());
  }
  EXPECT_EQ(driver.presses(), 1u);  // neither ends a wait as a press
}

TEST_F(MouseTest, AForgottenButtonReadsUpUntilPressedAgain) {
  using namespace std::chrono_literals;
  driver.report(press(15, 38));
  EXPECT_EQ(poll().buttons.left, true);
  mouse.forget_held_buttons();
  now += 1s;
  EXPECT_EQ(poll().buttons.left, false);
  EXPECT_FALSE(mouse.button_held());
  driver.report(release(15, 38));
  driver.report(press(15, 38));
  EXPECT_EQ(poll().buttons.left, true);
}

TEST_F(MouseTest, APressOutsideTheRangeOnlyMovesThePointerToItsEdge) {
  for (Button button : {Button::kLeft, Button::kRight}) {
    driver.report(press(1, 20, button));  // above the border of rows 3-50
    driver.report(press(2, 30, button));
    const Pointer state = poll();
    EXPECT_EQ(state.row, 3);
    EXPECT_EQ(state.column, 30);
    EXPECT_EQ(state.buttons.left, false);
    EXPECT_EQ(state.buttons.right, false);
    EXPECT_FALSE(driver.held());
    EXPECT_EQ(driver.presses(), 0u);
  }
}

TEST_F(MouseTest, ForgottenPressesAreNeverRead) {
  using namespace std::chrono_literals;
  driver.report(press(15, 38));  // a quick click not polled yet, and a button held
  driver.report(release(15, 38));
  driver.report(press(16, 38, Button::kRight));
  mouse.forget_presses();
  now += 1s;
  const Pointer state = poll();
  EXPECT_EQ(state.buttons.left, false);
  EXPECT_EQ(state.buttons.right, false);
  EXPECT_FALSE(mouse.button_held());
  driver.report(press(15, 38));
  EXPECT_EQ(poll().buttons.left, true);
}

TEST_F(MouseTest, MiddlePressesAreCountedApart) {
  driver.report(press(20, 10, Button::kMiddle));
  driver.report(release(20, 10, Button::kMiddle));
  driver.report(press(20, 10, Button::kWheel));
  driver.report(press(1, 10, Button::kMiddle));  // outside the range
  // Of the three presses only the first counts: the wheel is not the middle button, and row 1 is
  // outside the range.
  EXPECT_EQ(mouse.middle_presses(), 1u);
  EXPECT_EQ(mouse.presses(), 0u);
}

TEST_F(MouseTest, ThePointerMovesWhereTheKeysPutIt) {
  mouse.move_pointer(20, 61);
  Pointer state = poll();
  EXPECT_EQ(state.row, 20);
  EXPECT_EQ(state.column, 61);
  mouse.move_pointer(1, 99);  // kept within the border
  state = poll();
  EXPECT_EQ(state.row, 3);
  EXPECT_EQ(state.column, 80);
}

TEST_F(MouseTest, BothButtonsDown) {
  driver.report(press(50, 80));
  driver.report(press(50, 80, Button::kRight));
  Pointer state = poll();
  EXPECT_EQ(state.buttons.left, true);
  EXPECT_EQ(state.buttons.right, true);
}

TEST_F(MouseTest, AMotionWithNoButtonMeansBothAreUp) {
  driver.report(press(15, 38));
  driver.report(motion(16, 38, Button::kLeft));  // dragging
  EXPECT_EQ(poll().buttons.left, true);
  driver.report(motion(17, 38));  // the release went elsewhere
  EXPECT_EQ(poll().buttons.left, false);
}

TEST_F(MouseTest, ALegacyReleaseReleasesBothButtons) {
  driver.report(press(15, 38));
  driver.report(press(15, 38, Button::kRight));
  poll();
  driver.report(release(15, 38, Button::kNone));
  Pointer state = poll();
  EXPECT_EQ(state.buttons.left, false);
  EXPECT_EQ(state.buttons.right, false);
}

TEST_F(MouseTest, MiddleButtonAndWheelOnlyMoveThePointer) {
  driver.report(press(20, 10, Button::kMiddle));
  driver.report(press(21, 11, Button::kWheel));
  Pointer state = poll();
  EXPECT_EQ(state.buttons.left, false);
  EXPECT_EQ(state.buttons.right, false);
  EXPECT_EQ(state.row, 21);
  EXPECT_EQ(state.column, 11);
}

TEST_F(MouseTest, ShowAndHideNest) {
  EXPECT_FALSE(driver.pointer_shown());
  mouse.show();
  mouse.show();
  EXPECT_TRUE(driver.pointer_shown());
  // Shows do not add up: one hide is enough after two shows. A counter that rose with each show
  // would still leave the pointer visible here.
  mouse.hide();
  EXPECT_FALSE(driver.pointer_shown());
  mouse.show();
  EXPECT_TRUE(driver.pointer_shown());
}

}  // namespace
}  // namespace kistwart
