#include "support/scripted_backend.h"

#include <algorithm>
#include <utility>

#include "platform/error.h"
#include "platform/display/window_size.h"

namespace kistwart {

ScriptedBackend& ScriptedBackend::then(Step step) { return then_after(std::chrono::milliseconds(0), std::move(step)); }

ScriptedBackend& ScriptedBackend::then_after(std::chrono::milliseconds gap, Step step) {
  steps_.push_back({gap, std::move(step)});
  return *this;
}

ScriptedBackend& ScriptedBackend::then_leave() {
  leaving_ = true;
  return *this;
}

ScriptedBackend& ScriptedBackend::then_idle(int waits) {
  for (int i = 0; i < waits; ++i) then([](Devices&) {});
  return *this;
}

ScriptedBackend& ScriptedBackend::at(std::chrono::microseconds when, Step step) {
  Timed timed{Clock::time_point{} + when, std::move(step)};
  // upper_bound finds the first entry strictly later, so steps given the same time run in the
  // order they were added.
  auto later = std::upper_bound(timed_.begin(), timed_.end(), timed.when,
                                [](Clock::time_point t, const Timed& other) { return t < other.when; });
  timed_.insert(later, std::move(timed));
  return *this;
}

ScriptedBackend::Step ScriptedBackend::key(Key key) {
  return [key](Devices& d) { d.keys.push(key); };
}

ScriptedBackend::Step ScriptedBackend::report(MouseReport report) {
  return [report](Devices& d) { d.mouse.report(report); };
}

ScriptedBackend::Step ScriptedBackend::press(int row, int column, MouseReport::Button button) {
  return report({MouseReport::Kind::kPress, button, row, column});
}

ScriptedBackend::Step ScriptedBackend::release(int row, int column, MouseReport::Button button) {
  return report({MouseReport::Kind::kRelease, button, row, column});
}

ScriptedBackend::Step ScriptedBackend::move(int row, int column) {
  return report({MouseReport::Kind::kMotion, MouseReport::Button::kNone, row, column});
}

ScriptedBackend& ScriptedBackend::then_key(Key key) { return then(ScriptedBackend::key(key)); }

ScriptedBackend& ScriptedBackend::then_report(MouseReport report) { return then(ScriptedBackend::report(report)); }

ScriptedBackend& ScriptedBackend::then_press(int row, int column, MouseReport::Button button) {
  return then(press(row, column, button));
}

ScriptedBackend& ScriptedBackend::then_release(int row, int column, MouseReport::Button button) {
  return then(release(row, column, button));
}

ScriptedBackend& ScriptedBackend::then_move(int row, int column) { return then(move(row, column)); }

ScriptedBackend& ScriptedBackend::then_click(int row, int column, MouseReport::Button button) {
  // Both reports belong to one step, so the program gets no turn between press and release.
  return then([=](Devices& d) {
    d.mouse.report({MouseReport::Kind::kPress, button, row, column});
    d.mouse.report({MouseReport::Kind::kRelease, button, row, column});
  });
}

void ScriptedBackend::enter_full_screen() {
  // A screen that cannot be had is an 80x24 terminal.
  if (!terminal.screen) throw RuntimeError(ErrorCode::kIllegalFunctionCall, too_small_detail(24, 80));
  full_screen_ = true;
}

void ScriptedBackend::leave_full_screen() { full_screen_ = false; }

void ScriptedBackend::flush() {
  line_output_ += devices_.console.take_line_output();
  bells_ += devices_.console.take_bells();
}

void ScriptedBackend::error_line(std::string_view line) {
  error_output_ += line;
  error_output_ += '\n';
}

void ScriptedBackend::wait(std::chrono::microseconds duration, Wake wake) {
  flush();
  ++waits_;
  last_wake_ = wake;
  const Clock::time_point deadline = now_ + duration;
  const Clock::time_point start = now_;
  if (!steps_.empty()) {
    Paced next = std::move(steps_.front());
    steps_.pop_front();
    now_ += next.gap;
    next.step(devices_);
    now_ = std::max(now_, deadline);
  } else if (!timed_.empty()) {
    wait_timed(deadline, wake);
  } else if (leaving_ && leave_presses_ < kLeavePresses) {
    ++leave_presses_;
    now_ += kDeliberateGap;
    devices_.keys.push(Key::escape());
  } else {
    throw ScriptEnded{waits_};
  }
  waited_ += std::chrono::duration_cast<std::chrono::microseconds>(now_ - start);
}

void ScriptedBackend::wait_timed(Clock::time_point deadline, Wake wake) {
  const std::size_t keys_before = devices_.keys.arrivals();
  const std::size_t presses_before = devices_.mouse.presses();
  const std::size_t reports_before = devices_.mouse.reports();
  while (!timed_.empty() && timed_.front().when <= deadline) {
    Timed next = std::move(timed_.front());
    timed_.pop_front();
    now_ = std::max(now_, next.when);
    next.step(devices_);
    if ((wakes_on_key(wake) && devices_.keys.arrivals() != keys_before) ||
        (wakes_on_press(wake) && devices_.mouse.presses() != presses_before) ||
        (wakes_on_mouse(wake) && devices_.mouse.reports() != reports_before)) {
      return;
    }
  }
  now_ = deadline;
}

}  // namespace kistwart
