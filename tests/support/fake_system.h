#pragma once
// A system for the backend core's tests, on every system: a window whose size the test sets, a
// clock that runs only while the core waits, notes and input that come at given times, and a
// record of what the core asked for. The window belongs to the test, so that it outlives the
// core and still tells what the core's end did.

#include <chrono>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "platform/input/input_decoder.h"
#include "platform/input/key.h"
#include "platform/system.h"

namespace kistwart::testing {

struct FakeWindow {
  using Clock = std::chrono::steady_clock;
  using Input = std::function<void(Devices&)>;
  static constexpr ColorMode kColors = ColorMode::kAnsi16;

  // What comes `when` after the clock's start. Input waits to be read; a new size comes noted,
  // as SIGWINCH notes it; a size record is read as input and noted then, as a console's is.
  FakeWindow& input_at(std::chrono::milliseconds when, Input input);
  FakeWindow& key_at(std::chrono::milliseconds when, Key key);
  FakeWindow& report_at(std::chrono::milliseconds when, MouseReport report);
  FakeWindow& escape_at(std::chrono::milliseconds when);  // an ESC that may start a sequence
  FakeWindow& note_at(std::chrono::milliseconds when, Notes notes);
  FakeWindow& size_at(std::chrono::milliseconds when, WindowSize new_size);
  FakeWindow& size_record_at(std::chrono::milliseconds when, WindowSize new_size);

  // Time since the clock's start.
  std::chrono::milliseconds elapsed() const;

  // The window as the test sets it up.
  WindowSize size{50, 80};
  bool output_is_terminal = true;

  // What the core did: its acts in order ("raw modes on", "raw modes again", "screen on",
  // "write", "clear", "request size", "stop", "screen off", "raw modes off"), every wait's
  // timeout, every byte written.
  std::vector<std::string> acts;
  std::vector<int> waits;
  std::string written;

  // The fake's own state.
  struct Arrival {
    Clock::time_point when;
    bool input;  // only a wait for input sees it come
    std::function<void(FakeWindow&)> arrive;
  };
  std::vector<Arrival> arrivals;  // in order of time
  std::deque<std::function<void(FakeWindow&, Devices&)>> unread;
  Clock::time_point now{};
  Notes noted;
  bool escape_pending = false;
  bool raw_modes = false;

 private:
  FakeWindow& arrive_at(std::chrono::milliseconds when, bool input, std::function<void(FakeWindow&)> arrive);
  FakeWindow& read_at(std::chrono::milliseconds when, std::function<void(FakeWindow&, Devices&)> read);
};

class FakeSystem final : public System {
 public:
  explicit FakeSystem(FakeWindow& window) : window_(window) {}

  bool input_is_terminal() const override { return true; }
  bool output_is_terminal() const override { return window_.output_is_terminal; }
  const char* terminal_type() const override { return "xterm"; }
  ColorMode color_mode() const override { return FakeWindow::kColors; }

  WindowSize size() override { return window_.size; }
  void request_size() override { window_.acts.emplace_back("request size"); }
  void raw_modes_on() override;
  void raw_modes_again() override;
  void raw_modes_off() override;
  void screen_on() override { window_.acts.emplace_back("screen on"); }
  void screen_off() override { window_.acts.emplace_back("screen off"); }
  void clear_screen() override { window_.acts.emplace_back("clear"); }

  // Lets the clock run to the first arrival it listens for, or by the timeout. A wait without a
  // timeout that nothing would end throws.
  Ready wait_ready(int timeout_ms, Listen listen) override;
  bool read_input(Devices& devices) override;
  bool input_pending() const override { return window_.escape_pending; }
  void take_pending(Devices& devices) override;
  Notes take_notes() override;
  void stop() override { window_.acts.emplace_back("stop"); }

  void write(std::string_view bytes) override;
  Clock::time_point now() const override { return window_.now; }

 private:
  FakeWindow& window_;
};

}  // namespace kistwart::testing
