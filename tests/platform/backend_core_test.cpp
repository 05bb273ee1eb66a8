#include "platform/backend_core.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/display/window_size.h"
#include "platform/error.h"
#include "support/fake_system.h"

namespace kistwart {
namespace {

using namespace std::chrono_literals;
using testing::FakeSystem;
using testing::FakeWindow;
using Acts = std::vector<std::string>;

std::string joined(const Acts& acts) {
  std::string text;
  for (const std::string& act : acts) text += (text.empty() ? "" : ", ") + act;
  return text;
}

// How an act of the core ended: "done", "error: <detail>" or "signal <n>".
template <class Act>
std::string outcome(Act&& act) {
  try {
    act();
  } catch (const RuntimeError& error) {
    return (error.code() == ErrorCode::kIllegalFunctionCall ? "error: " : "other error: ") + error.detail();
  } catch (const SignalEnd& signal) {
    return "signal " + std::to_string(signal.signal_number());
  }
  return "done";
}

class BackendCoreTest : public ::testing::Test {
 protected:
  // A case of its own: the last one's core ended first, so that its end is no part of this one.
  void next_case() {
    backend.reset();
    window = FakeWindow{};
    devices = Devices{};
  }
  BackendCore& start() {
    backend = std::make_unique<BackendCore>(devices, std::make_unique<FakeSystem>(window));
    return *backend;
  }
  // In full screen on a window that fits, the console blue with a blinking word and drawn; what it
  // did so far forgotten.
  BackendCore& start_in_full_screen() {
    BackendCore& core = start();
    core.enter_full_screen();
    devices.console.set_screen_size();
    devices.console.color(7, 1);
    devices.console.cls();
    // A blinking word drawn last, which every full repaint must draw blinking again.
    devices.console.color(28, 1);
    devices.console.locate(TextConsole::kRows, TextConsole::kColumns - 4);
    devices.console.print("blink");
    core.flush();
    window.acts.clear();
    window.written.clear();
    return core;
  }
  // The bytes that draw the console whole on a window of `size`, as after a clear.
  std::string whole_drawing(WindowSize size, const WindowNotice& notice = {}) const {
    TextConsole::Cells frame = devices.console.cells();
    if (notice) overlay_window_notice(frame, size.rows, size.columns, notice(size.rows, size.columns));
    Renderer renderer(FakeWindow::kColors);
    renderer.set_size(size.rows, size.columns);
    std::string bytes;
    renderer.render(frame, bytes);
    return bytes;
  }

  Devices devices;
  FakeWindow window;
  std::unique_ptr<BackendCore> backend;
};

TEST_F(BackendCoreTest, AWindowTooSmallIsAskedToGrowAndGivenHalfASecond) {
  const struct {
    const char* name = "";
    WindowSize size;
    WindowSize later{};  // taken at later_at; 0x0 for none
    std::chrono::milliseconds later_at{0};
    bool output_is_terminal = true;
    bool asked = false;  // the window was asked for 80x50
    std::chrono::milliseconds ends_at{0};
    std::string outcome;
  } cases[] = {
      {.name = "large enough", .size = {50, 80}, .outcome = "done"},
      {.name = "larger", .size = {60, 132}, .outcome = "done"},
      {.name = "grows when asked", .size = {24, 80}, .later = {50, 80}, .later_at = 110ms, .asked = true,
       .ends_at = 110ms, .outcome = "done"},
      {.name = "stays small", .size = {24, 80}, .asked = true, .ends_at = 500ms,
       .outcome = "error: needs a terminal of at least 80x50; this one is 80x24"},
      {.name = "grows too late", .size = {50, 70}, .later = {50, 80}, .later_at = 600ms, .asked = true,
       .ends_at = 500ms,
       .outcome = "error: needs a terminal of at least 80x50; this one is 70x50"},
      {.name = "tells no size", .size = {0, 0},
       .outcome = "error: needs a terminal of at least 80x50; this one does not tell its size"},
      {.name = "output not a terminal", .size = {50, 80}, .output_is_terminal = false,
       .outcome = "error: needs a terminal of at least 80x50; this one does not tell its size"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    next_case();
    window.size = c.size;
    window.output_is_terminal = c.output_is_terminal;
    if (c.later.known()) window.size_at(c.later_at, c.later);
    BackendCore& core = start();
    EXPECT_EQ(outcome([&] { core.enter_full_screen(); }), c.outcome);
    EXPECT_EQ(window.elapsed(), c.ends_at);
    for (int timeout : window.waits) EXPECT_LE(timeout, 25) << "the grace is looked at in small steps";
    Acts expected;
    if (c.asked) expected.emplace_back("request size");
    if (c.outcome == "done") expected.insert(expected.end(), {"raw modes on", "screen on"});
    EXPECT_EQ(joined(window.acts), joined(expected));
  }
}

TEST_F(BackendCoreTest, AWaitRunsItsLengthUnlessAPressOrAKeyEndsItAsAsked) {
  const MouseReport press{MouseReport::Kind::kPress, MouseReport::Button::kLeft, 5, 5};
  const MouseReport release{MouseReport::Kind::kRelease, MouseReport::Button::kLeft, 5, 5};
  const MouseReport motion{MouseReport::Kind::kMotion, MouseReport::Button::kNone, 6, 6};
  const struct {
    const char* name;
    Wake wake;
    std::optional<MouseReport> report;  // at 30 ms; else a key then
    std::chrono::milliseconds ends_at;
  } cases[] = {
      {"a key, no wake", Wake::kNever, std::nullopt, 100ms},
      {"a key, wake on a press", Wake::kOnPress, std::nullopt, 100ms},
      {"a key, wake on a press or key", Wake::kOnPressOrKey, std::nullopt, 30ms},
      {"a press, no wake", Wake::kNever, press, 100ms},
      {"a press, wake on a press", Wake::kOnPress, press, 30ms},
      {"a release, wake on a press or key", Wake::kOnPressOrKey, release, 100ms},
      {"a motion, wake on a press or key", Wake::kOnPressOrKey, motion, 100ms},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    next_case();
    if (c.report) {
      window.report_at(30ms, *c.report);
    } else {
      window.key_at(30ms, Key::character('k'));
    }
    start().wait(100ms, c.wake);
    EXPECT_EQ(window.elapsed(), c.ends_at);
    EXPECT_EQ(window.waits.front(), 100) << "the first wait is the whole length";
    if (!c.report) {
      EXPECT_EQ(devices.keys.poll(), Key::character('k')) << "the key was read";
    }
  }
}

TEST(MillisecondsUntil, RoundsUpSoThatAWaitNeverWakesBeforeItsDeadline) {
  const auto start = std::chrono::steady_clock::time_point{} + 1h;
  const struct {
    std::chrono::microseconds left;
    int timeout;
  } cases[] = {{0us, 0}, {-3ms, 0}, {400us, 1}, {1ms, 1}, {1001us, 2}, {100ms, 100}, {2min, 60'000}};
  for (const auto& c : cases) EXPECT_EQ(milliseconds_until(start + c.left, start), c.timeout) << c.left.count() << " us";
}

TEST_F(BackendCoreTest, AWaitOfAFractionOfAMillisecondMoreWakesOnce) {
  start().wait(1000400us);
  EXPECT_EQ(window.waits, std::vector<int>{1001});
}

TEST_F(BackendCoreTest, AWaitForAWakeHasNoTimeoutSoNothingWakesItWhileIdle) {
  const MouseReport press{MouseReport::Kind::kPress, MouseReport::Button::kLeft, 5, 5};
  const MouseReport motion{MouseReport::Kind::kMotion, MouseReport::Button::kNone, 6, 6};
  const struct {
    const char* name;
    Wake wake;
    std::function<void(FakeWindow&)> arrive;
    std::vector<int> waits;  // each wait's timeout until the wake, a second later
    std::chrono::milliseconds ends_at;
  } cases[] = {
      {"a key", Wake::kOnPressOrKey, [](FakeWindow& w) { w.key_at(1s, Key::character('k')); }, {kNoTimeout}, 1s},
      {"a press", Wake::kOnPress, [&](FakeWindow& w) { w.report_at(1s, press); }, {kNoTimeout}, 1s},
      {"a motion first", Wake::kOnPressOrKey,
       [&](FakeWindow& w) { w.report_at(400ms, motion).key_at(1s, Key::character('k')); }, {kNoTimeout, kNoTimeout}, 1s},
      {"a key where only a press wakes", Wake::kOnPress,
       [&](FakeWindow& w) { w.key_at(300ms, Key::character('k')).report_at(1s, press); }, {kNoTimeout, kNoTimeout}, 1s},
      {"a resize first", Wake::kOnPressOrKey,
       [](FakeWindow& w) { w.size_at(500ms, {60, 90}).key_at(1s, Key::character('k')); }, {kNoTimeout, kNoTimeout}, 1s},
      {"a lone Escape keeps its timer", Wake::kOnPressOrKey, [](FakeWindow& w) { w.escape_at(1s); },
       {kNoTimeout, 30}, 1030ms},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    next_case();
    c.arrive(window);
    start_in_full_screen().wait_for_wake(c.wake);
    EXPECT_EQ(window.waits, c.waits);
    EXPECT_EQ(window.elapsed(), c.ends_at);
  }
}

TEST_F(BackendCoreTest, ALoneEscapeIsTheEscapeKeyOnce30msPassWithoutAnotherByte) {
  const struct {
    const char* name;
    std::vector<std::chrono::milliseconds> bytes;  // when each byte of a possible sequence came
    std::chrono::milliseconds first_wait;          // the wait it came in; a longer one follows
    std::chrono::milliseconds taken_at;
  } cases[] = {
      {"one ESC", {10ms}, 500ms, 40ms},
      {"a byte more puts it off", {10ms, 25ms}, 500ms, 55ms},
      {"the deadline outlives its wait", {10ms}, 20ms, 40ms},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    next_case();
    for (auto when : c.bytes) window.escape_at(when);
    BackendCore& core = start();
    core.wait(c.first_wait, Wake::kOnPressOrKey);
    if (devices.keys.empty()) core.wait(500ms, Wake::kOnPressOrKey);
    EXPECT_EQ(window.elapsed(), c.taken_at);
    EXPECT_EQ(devices.keys.poll(), Key::escape());
    EXPECT_TRUE(devices.keys.empty());
  }
}

TEST_F(BackendCoreTest, AnEndingNotedEndsTheProgramAndWinsOverAStop) {
  const struct {
    const char* name;
    WindowSize size;
    Notes notes;  // at 60 ms
    std::string outcome;
  } cases[] = {
      {"during a wait", {50, 80}, {.ending = 15}, "signal 15"},
      {"with a stop", {50, 80}, {.ending = 2, .stop = true}, "signal 2"},
      {"during the grace of a window too small", {24, 80}, {.ending = 1}, "signal 1"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    next_case();
    window.size = c.size;
    window.note_at(60ms, c.notes);
    BackendCore& core = start();
    EXPECT_EQ(outcome([&] {
                core.enter_full_screen();
                core.wait(1s);
              }),
              c.outcome);
    EXPECT_EQ(window.elapsed(), 60ms);
    for (const std::string& act : window.acts) EXPECT_NE(act, "stop");
  }
}

TEST_F(BackendCoreTest, EveryReturnFromAStopSetsTheModesAndTheScreenAgainAndDrawsEverything) {
  const struct {
    const char* name;
    Notes notes;  // at 20 ms
    const char* acts;
  } cases[] = {
      {"our stop", {.stop = true}, "screen off, raw modes off, stop, raw modes again, screen on, write"},
      {"our stop, its return noted with it", {.stop = true, .resume = true},
       "screen off, raw modes off, stop, raw modes again, screen on, write"},
      {"a stop from outside (SIGSTOP), then SIGCONT", {.resume = true}, "raw modes again, screen on, write"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    next_case();
    BackendCore& core = start_in_full_screen();
    window.note_at(20ms, c.notes);
    core.wait(100ms);
    EXPECT_EQ(joined(window.acts), c.acts);
    EXPECT_EQ(window.written, whole_drawing({50, 80})) << "drawn anew, the blinking cell too";
    EXPECT_EQ(window.elapsed(), 100ms) << "the wait goes on after the stop";
  }
}

TEST_F(BackendCoreTest, AResizeClearsAndDrawsEverythingAtTheNewSize) {
  const auto notice = [](int rows, int columns) { return "notice for " + window_size_text(rows, columns); };
  const struct {
    const char* name;
    WindowSize size;
    bool as_record;  // comes as a console's size record among the input
  } cases[] = {
      {"larger", {60, 100}, false},
      {"smaller, with the notice", {30, 70}, false},
      {"smaller, told by a size record", {30, 70}, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    next_case();
    BackendCore& core = start_in_full_screen();
    core.set_window_notice(notice);
    if (c.as_record) {
      window.size_record_at(20ms, c.size);
    } else {
      window.size_at(20ms, c.size);
    }
    core.wait(100ms);
    ASSERT_FALSE(window.acts.empty());
    EXPECT_EQ(window.acts.front(), "clear");
    EXPECT_EQ(window.written, whole_drawing(c.size, notice));
  }
}

TEST_F(BackendCoreTest, EveryWayOutGivesTheScreenBackThenTheModes) {
  const struct {
    const char* name;
    bool full_screen;
    bool leave;  // leave_full_screen before the end
    const char* acts;
  } cases[] = {
      {"the end in full screen", true, false, "write, screen off, raw modes off"},
      {"leaving, then the end", true, true, "write, screen off, raw modes off"},
      {"the end after a wait in line mode", false, false, "raw modes on, raw modes off"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    next_case();
    BackendCore& core = c.full_screen ? start_in_full_screen() : start();
    if (!c.full_screen) core.wait(10ms);
    // What the console holds by then is shown before the screen goes.
    if (c.full_screen) devices.console.print("x");
    if (c.leave) {
      core.flush();
      core.leave_full_screen();
    }
    backend.reset();
    EXPECT_EQ(joined(window.acts), c.acts);
    EXPECT_FALSE(window.raw_modes);
  }
}

}  // namespace
}  // namespace kistwart
