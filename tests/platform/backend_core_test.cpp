/*
 * Runs the backend's core against a fake window with its own clock, so that waits, signals and
 * resizes play out at exact times. A test schedules arrivals such as keys, sizes and notes, enters
 * full screen or waits, and then compares the acts the window recorded, the text written, the time
 * gone by and what reached the keys and mouse. Tables of cases call next_case() before anything
 * else, so that one case leaves nothing to the next.
 */
#include "platform/backend_core.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "support/backend_core_rig.h"

namespace kistwart {
namespace {

using namespace std::chrono_literals;
using testing::BackendCoreTest;
using testing::FakeWindow;
using testing::Acts;
using testing::joined;
using testing::outcome;

// Entering asks a window that is too small to grow, waits a short grace, then shows the notice
// until the size fits or Escape comes. Growth without a report is found by looking: at 240 ms,
// within the grace, it is seen at once, while at 750 ms it is seen at the next look, 800. A lone
// ESC at 1 s takes effect at 1030 ms, because it could still be the start of a longer sequence.
TEST_F(BackendCoreTest, AWindowTooSmallIsAskedToGrowAndShowsTheNoticeUntilItIsLargeEnough) {
  const MouseReport press{MouseReport::Kind::kPress, MouseReport::Button::kLeft, 5, 5};
  const auto notice = [](int rows, int columns) { return "notice for " + window_size_text(rows, columns); };
  // Sizes are rows and then columns, while messages put the columns first: {40, 70} reads 70x40.
  // The designated initialisers below must keep this order of members.
  const struct {
    const char* name = "";
    WindowSize size;
    std::function<void(FakeWindow&)> later = [](FakeWindow&) {};
    bool output_is_terminal = true;
    bool asked = false;   // the window was asked for 80x50
    bool noticed = true;  // and, asked, shown the notice: it did not grow within the grace
    std::chrono::milliseconds ends_at{0};
    std::string outcome;
  } cases[] = {
      {.name = "large enough", .size = {50, 80}, .outcome = "done"},
      {.name = "larger", .size = {60, 132}, .outcome = "done"},
      {.name = "grows at last", .size = {24, 80}, .later = [](FakeWindow& w) { w.size_at(3s, {50, 80}); },
       .asked = true, .ends_at = 3s, .outcome = "done"},
      {.name = "grows within the grace, no notice", .size = {24, 80},
       .later = [](FakeWindow& w) { w.arrivals.push_back({FakeWindow::Clock::time_point{} + 240ms, false,
                                                          [](FakeWindow& grown) { grown.size = {50, 80}; }}); },
       .asked = true, .noticed = false, .ends_at = 240ms, .outcome = "done"},
      {.name = "grows, and no console tells", .size = {24, 80},
       .later = [](FakeWindow& w) { w.arrivals.push_back({FakeWindow::Clock::time_point{} + 750ms, false,
                                                          [](FakeWindow& grown) { grown.size = {50, 80}; }}); },
       .asked = true, .ends_at = 800ms, .outcome = "done"},
      {.name = "tells its size later", .size = {0, 0}, .later = [](FakeWindow& w) { w.size_at(1s, {50, 80}); },
       .asked = true, .ends_at = 1s, .outcome = "done"},
      {.name = "keys and clicks but Escape do nothing", .size = {24, 80},
       .later = [&](FakeWindow& w) {
         w.key_at(1s, Key::character('k')).report_at(1100ms, press).key_at(1200ms, Key::code(PcKey::kF10));
         w.size_at(2s, {50, 80});
       },
       .asked = true, .ends_at = 2s, .outcome = "done"},
      {.name = "Escape gives up", .size = {24, 80}, .later = [](FakeWindow& w) { w.key_at(2s, Key::escape()); },
       .asked = true, .ends_at = 2s, .outcome = "error: needs a terminal of at least 80x50; this one is 80x24"},
      {.name = "a lone ESC too", .size = {40, 70}, .later = [](FakeWindow& w) { w.escape_at(1s); }, .asked = true,
       .ends_at = 1030ms, .outcome = "error: needs a terminal of at least 80x50; this one is 70x40"},
      {.name = "output not a terminal", .size = {50, 80}, .output_is_terminal = false,
       .outcome = "error: needs a terminal of at least 80x50; this one does not tell its size"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    next_case();
    window.size = c.size;
    window.output_is_terminal = c.output_is_terminal;
    c.later(window);
    BackendCore& core = start();
    core.set_window_notice(notice);
    EXPECT_EQ(outcome([&] { core.enter_full_screen(); }), c.outcome);
    EXPECT_EQ(window.elapsed(), c.ends_at);
    for (int timeout : window.waits) EXPECT_LE(timeout, 100) << "the size is looked at again in short steps";
    // A case fixes the opening acts, so the recorded list is compared up to this length. A size of
    // {0, 0} is unknown and gets no notice.
    Acts expected;
    if (c.asked) expected.emplace_back("request size");
    if (c.output_is_terminal) expected.insert(expected.end(), {"raw modes on", "screen on"});
    if (c.asked && c.noticed && c.size.known()) expected.emplace_back("write");  // the notice
    ASSERT_GE(window.acts.size(), expected.size()) << joined(window.acts);
    EXPECT_EQ(joined(Acts(window.acts.begin(), window.acts.begin() + static_cast<std::ptrdiff_t>(expected.size()))),
              joined(expected));
    if (c.asked && c.noticed && c.size.known()) {
      EXPECT_NE(window.written.find(notice(c.size.rows, c.size.columns)), std::string::npos) << "no notice shown";
    }
    if (c.outcome.starts_with("error") && c.output_is_terminal) {
      EXPECT_EQ(window.acts.back(), "raw modes off") << "the terminal is given back before the report";
      EXPECT_FALSE(window.raw_modes);
    }
    // Holds for the Escape that gives up as well: it is used up by the wait and not passed on.
    EXPECT_TRUE(devices.keys.empty()) << "a key waits";
    EXPECT_EQ(devices.mouse.presses(), 0u) << "a press went through";
  }
}

// The window fits at first and is too small from 10 to 60 ms. The k and the press arrive in that
// gap and are dropped, not kept for later; Escape is queued for the program here, unlike on
// entering, where it ends the attempt.
TEST_F(BackendCoreTest, WhileTheNoticeShowsOnlyEscapeGoesThrough) {
  BackendCore& core = start_in_full_screen();
  core.set_window_notice([](int, int) { return "too small"; });
  window.size_at(10ms, {30, 70})
      .key_at(20ms, Key::character('k'))
      .report_at(30ms, {MouseReport::Kind::kPress, MouseReport::Button::kLeft, 5, 5})
      .key_at(40ms, Key::escape())
      .size_at(60ms, {50, 80})
      .key_at(80ms, Key::character('j'));
  core.wait(100ms);
  EXPECT_EQ(devices.keys.poll(), Key::escape());
  EXPECT_EQ(devices.keys.poll(), Key::character('j')) << "taken again once the window fits";
  EXPECT_TRUE(devices.keys.empty());
  EXPECT_EQ(devices.mouse.presses(), 0u);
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
    // In the third case the signal at 60 ms falls within the grace, so enter_full_screen ends by
    // itself and the wait is never reached.
    EXPECT_EQ(outcome([&] {
                core.enter_full_screen();
                core.wait(1s);
              }),
              c.outcome);
    EXPECT_EQ(window.elapsed(), 60ms);
    for (const std::string& act : window.acts) EXPECT_NE(act, "stop");
  }
}

// Before our own stop the screen and modes are given back, so the shell gets a usable terminal.
// SIGSTOP cannot be caught, so after it there is just the setting up again. What the terminal
// shows by then is unknown, hence the whole drawing. A stop and a return noted together make one
// round, not two.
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
    // Clearing comes first; after the drawing it would wipe what was just written.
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
    // A wait turns the raw modes on even without full screen, so the end has to turn them off
    // there too.
    if (!c.full_screen) core.wait(10ms);
    // What the console holds by then is shown before the screen goes.
    if (c.full_screen) devices.console.print("x");
    // The x is written once on either path: by this flush, or by the end itself when nothing
    // flushed before.
    if (c.leave) {
      core.flush();
      core.leave_full_screen();
    }
    // Destroys the core, so the reference must not be used from here on; the window outlives it
    // and holds the record.
    backend.reset();
    EXPECT_EQ(joined(window.acts), c.acts);
    EXPECT_FALSE(window.raw_modes);
  }
}

}  // namespace
}  // namespace kistwart
