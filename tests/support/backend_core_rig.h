#pragma once
// The backend core on the fake system, for its tests: a core started anew for each case of a
// table, in line mode or in full screen, and the words for how its acts ended.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/backend_core.h"
#include "platform/display/window_size.h"
#include "platform/error.h"
#include "support/fake_system.h"

namespace kistwart::testing {

using Acts = std::vector<std::string>;

inline std::string joined(const Acts& acts) {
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

}  // namespace kistwart::testing
