/*
 * Runs the waits of `BackendCore` against a fake window and checks three things: when a wait ends,
 * which timeouts the window was given, and which keys were queued. The tables script input at set
 * times, start the core, wait once or twice, and then compare `window.elapsed()` exactly, so a
 * wait that is one millisecond off fails. `next_case()` runs before the events of each case are
 * scripted, and the scripting comes before the start.
 */
#include "platform/backend_core.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <optional>
#include <vector>

#include "support/backend_core_rig.h"

namespace kistwart {
namespace {

using namespace std::chrono_literals;
using testing::BackendCoreTest;
using testing::FakeWindow;

// The time left is rounded up to whole milliseconds, and a deadline already past gives 0, not a
// negative number. 400 us becomes 1 and 1001 us becomes 2, while an exact 1 ms stays 1. Rounded
// down, 400 us would become a timeout of 0 and the caller would have to ask again until the
// deadline came.
TEST(MillisecondsUntil, RoundsUpSoThatAWaitNeverWakesBeforeItsDeadline) {
  const auto start = std::chrono::steady_clock::time_point{} + 1h;
  const struct {
    std::chrono::microseconds left;
    int timeout;
  } cases[] = {{0us, 0}, {-3ms, 0}, {400us, 1}, {1ms, 1}, {1001us, 2}, {100ms, 100}, {2min, 60'000}};
  for (const auto& c : cases) {
    EXPECT_EQ(milliseconds_until(start + c.left, start), c.timeout) << c.left.count() << " us";
  }
}

TEST_F(BackendCoreTest, AWaitOfAFractionOfAMillisecondMoreWakesOnce) {
  start().wait(1000400us);
  // 1000.4 ms goes to the window as a single timeout of 1001. With 1000 the wait would end 0.4 ms
  // early and a second entry would follow.
  EXPECT_EQ(window.waits, std::vector<int>{1001});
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
    // Only the first timeout is pinned: an input at 30 ms that does not end the wait can lead to
    // another one for the rest.
    EXPECT_EQ(window.waits.front(), 100) << "the first wait is the whole length";
    if (!c.report) {
      // The key is queued whether or not it ended the wait, so a wake of `kNever` loses no input.
      EXPECT_EQ(devices.keys.poll(), Key::character('k')) << "the key was read";
    }
  }
}

TEST_F(BackendCoreTest, AWaitForAWakeHasNoTimeoutSoNothingWakesItWhileIdle) {
  const MouseReport press{MouseReport::Kind::kPress, MouseReport::Button::kLeft, 5, 5};
  const MouseReport motion{MouseReport::Kind::kMotion, MouseReport::Button::kNone, 6, 6};
  const struct {
    const char* name;
    Wake wake;
    std::function<void(FakeWindow&)> arrive;
    // An input that does not qualify ends one window wait but not the wake, so a second entry
    // follows: a motion at 400 ms, then the key at 1 s. The lone Escape has 30 as its second
    // timeout because its byte at 1 s may still begin a sequence, which puts the wake at 1030 ms.
    std::vector<int> waits;  // each wait's timeout until the wake, a second later
    std::chrono::milliseconds ends_at;
  } cases[] = {
      {"a key", Wake::kOnPressOrKey, [](FakeWindow& w) { w.key_at(1s, Key::character('k')); }, {kNoTimeout}, 1s},
      {"a press", Wake::kOnPress, [&](FakeWindow& w) { w.report_at(1s, press); }, {kNoTimeout}, 1s},
      {"a motion first", Wake::kOnPressOrKey,
       [&](FakeWindow& w) { w.report_at(400ms, motion).key_at(1s, Key::character('k')); },
       {kNoTimeout, kNoTimeout}, 1s},
      {"a motion where any input wakes", Wake::kOnAnyInput,
       [&](FakeWindow& w) { w.report_at(400ms, motion).key_at(1s, Key::character('k')); }, {kNoTimeout}, 400ms},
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
    // The 30 ms count from the last byte: with bytes at 10 and 25 ms the key is taken at 55 ms,
    // not at 40.
    std::vector<std::chrono::milliseconds> bytes;  // when each byte of a possible sequence came
    // With 20 ms the first wait ends before the deadline of 10 + 30 = 40 ms and yields no key. The
    // second wait must still end at 40, so the deadline has to be kept between calls.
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
    // Waits again only if no key came, so the elapsed time is the moment the key was taken.
    if (devices.keys.empty()) core.wait(500ms, Wake::kOnPressOrKey);
    EXPECT_EQ(window.elapsed(), c.taken_at);
    EXPECT_EQ(devices.keys.poll(), Key::escape());
    EXPECT_TRUE(devices.keys.empty());
  }
}

}  // namespace
}  // namespace kistwart
