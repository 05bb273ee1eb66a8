#include "support/scripted_backend.h"

#include <utility>

#include "platform/error.h"
#include "platform/window_size.h"

namespace kistwart {

ScriptedBackend& ScriptedBackend::then(Step step) {
  steps_.push_back(std::move(step));
  return *this;
}

ScriptedBackend& ScriptedBackend::then_idle(int waits) {
  for (int i = 0; i < waits; ++i) then([](Devices&) {});
  return *this;
}

ScriptedBackend& ScriptedBackend::then_key(std::string key) {
  return then([key = std::move(key)](Devices& d) { d.keys.push(key); });
}

ScriptedBackend& ScriptedBackend::then_report(MouseReport report) {
  return then([report](Devices& d) { d.mouse.report(report); });
}

ScriptedBackend& ScriptedBackend::then_press(int row, int column, MouseReport::Button button) {
  return then_report({MouseReport::Kind::kPress, button, row, column});
}

ScriptedBackend& ScriptedBackend::then_release(int row, int column, MouseReport::Button button) {
  return then_report({MouseReport::Kind::kRelease, button, row, column});
}

ScriptedBackend& ScriptedBackend::then_move(int row, int column) {
  return then_report({MouseReport::Kind::kMotion, MouseReport::Button::kNone, row, column});
}

ScriptedBackend& ScriptedBackend::then_click(int row, int column, MouseReport::Button button) {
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
  waited_ += duration;
  if (steps_.empty()) throw ScriptEnded{waits_};
  Step step = std::move(steps_.front());
  steps_.pop_front();
  step(devices_);
}

}  // namespace kistwart
