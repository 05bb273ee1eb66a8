/*
 * Plays the terminal, the clock and the user for the backend core, without real time passing. The
 * *_at calls queue arrivals, and wait_ready moves the clock and lets those that are due happen. A
 * note is then ready for take_notes, while input goes to a second queue and reaches the devices
 * only when read_input runs it. Acts, waits and written bytes are collected in the window for the
 * test to compare.
 */
#include "support/fake_system.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

namespace kistwart::testing {
namespace {

// More waits than any test needs: the core waits on and on.
constexpr std::size_t kMostWaits = 100'000;

}  // namespace

FakeWindow& FakeWindow::arrive_at(std::chrono::milliseconds when, bool input,
                                  std::function<void(FakeWindow&)> arrive) {
  Arrival arrival{Clock::time_point{} + when, input, std::move(arrive)};
  // upper_bound places an arrival behind others of the same time, so two keys both set for 10 ms
  // come in the order the test gave them.
  auto later = std::upper_bound(arrivals.begin(), arrivals.end(), arrival.when,
                                [](Clock::time_point t, const Arrival& other) { return t < other.when; });
  arrivals.insert(later, std::move(arrival));
  return *this;
}

FakeWindow& FakeWindow::read_at(std::chrono::milliseconds when, std::function<void(FakeWindow&, Devices&)> read) {
  return arrive_at(when, true, [read = std::move(read)](FakeWindow& window) { window.unread.push_back(read); });
}

FakeWindow& FakeWindow::input_at(std::chrono::milliseconds when, Input input) {
  return read_at(when, [input = std::move(input)](FakeWindow&, Devices& devices) { input(devices); });
}

FakeWindow& FakeWindow::key_at(std::chrono::milliseconds when, Key key) {
  return input_at(when, [key](Devices& devices) { devices.keys.push(key); });
}

FakeWindow& FakeWindow::report_at(std::chrono::milliseconds when, MouseReport report) {
  return input_at(when, [report](Devices& devices) { devices.mouse.report(report); });
}

FakeWindow& FakeWindow::escape_at(std::chrono::milliseconds when) {
  // Reading the ESC only sets the flag. The Escape key itself is pushed later, by take_pending.
  return read_at(when, [](FakeWindow& window, Devices&) { window.escape_pending = true; });
}

FakeWindow& FakeWindow::note_at(std::chrono::milliseconds when, Notes notes) {
  return arrive_at(when, false, [notes](FakeWindow& window) {
    // Notes not yet taken are merged: the first ending that is not zero stays, and a flag once set
    // is not cleared by a later note.
    if (window.noted.ending == 0) window.noted.ending = notes.ending;
    window.noted.stop = window.noted.stop || notes.stop;
    window.noted.resume = window.noted.resume || notes.resume;
    window.noted.resize = window.noted.resize || notes.resize;
  });
}

FakeWindow& FakeWindow::size_at(std::chrono::milliseconds when, WindowSize new_size) {
  return arrive_at(when, false, [new_size](FakeWindow& window) {
    window.size = new_size;
    window.noted.resize = true;
  });
}

FakeWindow& FakeWindow::size_record_at(std::chrono::milliseconds when, WindowSize new_size) {
  // The size changes only when the record is read, so between the wait that reports input and
  // read_input, size() still gives the old one.
  return read_at(when, [new_size](FakeWindow& window, Devices&) {
    window.size = new_size;
    window.noted.resize = true;
  });
}

std::chrono::milliseconds FakeWindow::elapsed() const {
  return std::chrono::duration_cast<std::chrono::milliseconds>(now - Clock::time_point{});
}

void FakeSystem::raw_modes_on() {
  if (window_.raw_modes) return;
  window_.raw_modes = true;
  window_.acts.emplace_back("raw modes on");
}

void FakeSystem::raw_modes_again() {
  window_.raw_modes = true;
  window_.acts.emplace_back("raw modes again");
}

void FakeSystem::raw_modes_off() {
  if (!window_.raw_modes) return;
  window_.raw_modes = false;
  window_.acts.emplace_back("raw modes off");
}

Ready FakeSystem::wait_ready(int timeout_ms, Listen listen) {
  if (window_.waits.size() >= kMostWaits) throw std::runtime_error("the core never stops waiting");
  window_.waits.push_back(timeout_ms);
  const bool for_input = listen == Listen::kNotesAndInput;
  // Input that arrived but was not read ends the wait at once, and the clock stands still.
  if (for_input && !window_.unread.empty()) return {false, true};
  auto heard = [for_input](const FakeWindow::Arrival& arrival) { return for_input || !arrival.input; };
  auto& arrivals = window_.arrivals;
  const auto first = std::find_if(arrivals.begin(), arrivals.end(), heard);
  if (timeout_ms == kNoTimeout && first == arrivals.end()) throw std::runtime_error("the core waits for ever");
  // With no timeout the wait lasts until the first arrival it listens for. Otherwise, at 100 ms
  // with a timeout of 50, an arrival at 120 ends it at 120, while one at 180 lets it run out at
  // 150.
  const auto until = timeout_ms == kNoTimeout ? first->when : window_.now + std::chrono::milliseconds(timeout_ms);
  if (first == arrivals.end() || first->when > until) {
    window_.now = until;
    return {};
  }
  // An input arrival passed over by a wait for notes alone can lie in the past, and the clock must
  // not run backwards to it.
  window_.now = std::max(window_.now, first->when);
  Ready ready;
  for (auto it = arrivals.begin(); it != arrivals.end() && it->when <= window_.now;) {
    if (!heard(*it)) {
      ++it;
      continue;
    }
    (it->input ? ready.input : ready.notes) = true;
    // The function is moved out first, because erasing the arrival destroys it.
    auto arrive = std::move(it->arrive);
    it = arrivals.erase(it);
    arrive(window_);
  }
  return ready;
}

bool FakeSystem::read_input(Devices& devices) {
  if (window_.unread.empty()) return false;
  while (!window_.unread.empty()) {
    auto read = std::move(window_.unread.front());
    window_.unread.pop_front();
    read(window_, devices);
  }
  return true;
}

void FakeSystem::take_pending(Devices& devices) {
  if (!window_.escape_pending) return;
  window_.escape_pending = false;
  devices.keys.push(Key::escape());
}

// The exchange leaves empty notes behind, so each note is handed over once.
Notes FakeSystem::take_notes() { return std::exchange(window_.noted, Notes{}); }

void FakeSystem::write(std::string_view bytes) {
  if (bytes.empty()) return;
  window_.acts.emplace_back("write");
  window_.written += bytes;
}

}  // namespace kistwart::testing
