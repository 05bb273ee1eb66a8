#include "platform/backend_core.h"

#include <algorithm>
#include <utility>

#include "platform/display/window_size.h"
#include "platform/error.h"

namespace kistwart {
namespace {

using namespace std::chrono_literals;

// A lone ESC is Escape once no further byte has come for this long.
constexpr auto kEscapeDeadline = 30ms;
// How often a window too small at start-up is looked at again: not every console tells that its
// window grew.
constexpr auto kSizeLook = 100ms;
// How long a window asked for 80x50 is given to grow before the screen is shown on it, looked at
// in steps of kGraceStepMs: most that obey do so at once, and a screen made for the window's old
// size would have to be made anew.
constexpr auto kResizeGrace = 500ms;
constexpr int kGraceStepMs = 25;

}  // namespace

int milliseconds_until(std::chrono::steady_clock::time_point when, std::chrono::steady_clock::time_point now) {
  if (when <= now) return 0;
  const auto ms = std::chrono::ceil<std::chrono::milliseconds>(when - now).count();
  return static_cast<int>(std::min<long long>(ms, 60'000));
}

WakeWatch::WakeWatch(const Devices& devices, Wake wake)
    : devices_(devices),
      wake_(wake),
      keys_before_(devices.keys.arrivals()),
      presses_before_(devices.mouse.presses()),
      reports_before_(devices.mouse.reports()) {}

bool WakeWatch::woken() const {
  return (wakes_on_key(wake_) && devices_.keys.arrivals() != keys_before_) ||
         (wakes_on_press(wake_) && devices_.mouse.presses() != presses_before_) ||
         (wakes_on_mouse(wake_) && devices_.mouse.reports() != reports_before_);
}

BackendCore::BackendCore(Devices& devices, std::unique_ptr<System> system)
    : devices_(devices),
      system_(std::move(system)),
      mouse_available_(no_mouse() == NoMouse::kNone),
      renderer_(system_->color_mode()) {}

BackendCore::~BackendCore() {
  try {
    flush();
  } catch (...) {
    // An ending noticed this late changes nothing: the program is ending anyway.
  }
  leave_full_screen();
  restore_modes();
}

NoMouse BackendCore::no_mouse() const {
  return no_mouse_reason(system_->input_is_terminal(), system_->output_is_terminal(), system_->terminal_type());
}

bool BackendCore::query_size() {
  const WindowSize size = system_->size();
  if (!size.known()) return false;
  size_ = size;
  return true;
}

bool BackendCore::fits() const { return window_fits(size_.rows, size_.columns); }

void BackendCore::start_raw_modes() {
  system_->raw_modes_on();
  raw_modes_ = true;
}

void BackendCore::restore_modes() {
  system_->raw_modes_off();
  raw_modes_ = false;
}

void BackendCore::enter_full_screen() {
  if (full_screen_) return;
  if (!system_->output_is_terminal()) throw RuntimeError(ErrorCode::kIllegalFunctionCall, too_small_detail(0, 0));
  // The font first: it decides how many cells the screen has room for.
  if (font_height_ > 0) system_->request_font_height(font_height_);
  // A window may not tell its size yet (0x0): it is asked to grow like one too small.
  query_size();
  if (!fits()) {
    system_->request_size();
    const auto give_up = now() + kResizeGrace;
    while (!fits() && now() < give_up) {
      system_->wait_ready(kGraceStepMs, Listen::kNotes);
      handle_notes();
      query_size();
    }
  }
  start_raw_modes();
  show_screen();
  full_screen_ = true;
  wait_until_large_enough();
}

// The notice on the last row until the window is large enough; only Escape acts meanwhile, and it
// gives up: the terminal as it was, then the "Illegal function call" report.
void BackendCore::wait_until_large_enough() {
  while (!fits()) {
    flush();
    wait_until(now() + kSizeLook, Wake::kOnPressOrKey);
    for (auto key = devices_.keys.poll(); key; key = devices_.keys.poll()) {
      if (*key != Key::escape()) continue;
      leave_full_screen();
      throw RuntimeError(ErrorCode::kIllegalFunctionCall, too_small_detail(size_.rows, size_.columns));
    }
    const WindowSize before = size_;
    if (query_size() && (size_.rows != before.rows || size_.columns != before.columns)) resized();
  }
}

void BackendCore::show_screen() {
  system_->screen_on();
  screen_shown_ = true;
  // A screen of its own may be the window's size rather than the buffer's.
  query_size();
  renderer_.set_size(size_.rows, size_.columns);
}

void BackendCore::leave_full_screen() {
  if (!full_screen_) return;
  full_screen_ = false;
  if (std::exchange(screen_shown_, false)) system_->screen_off();
  restore_modes();
}

TextConsole::Cells BackendCore::shown_frame() const {
  TextConsole::Cells frame = devices_.console.cells();
  const MouseDriver& mouse = devices_.mouse;
  if (mouse.installed() && mouse.pointer_shown()) draw_pointer(frame, mouse.pointer_row(), mouse.pointer_column());
  if (notice_ && !fits()) overlay_window_notice(frame, size_.rows, size_.columns, notice_(size_.rows, size_.columns));
  return frame;
}

void BackendCore::flush() {
  output_ += devices_.console.take_line_output();
  if (screen_shown_) system_->present(shown_frame(), renderer_, output_);
  if (devices_.console.take_bells() > 0) output_ += '\a';
  system_->write(output_);
  output_.clear();
}

void BackendCore::wait(std::chrono::microseconds duration, Wake wake) {
  flush();
  start_raw_modes();
  wait_until(now() + duration, wake);
}

void BackendCore::wait_for_wake(Wake wake) {
  flush();
  start_raw_modes();
  wait_until(std::nullopt, wake);
}

void BackendCore::wait_until(std::optional<Clock::time_point> deadline, Wake wake) {
  const WakeWatch watch(devices_, wake);
  for (;;) {
    // While a window too small shows the notice, only Escape is taken: the rest is read aside
    // and dropped, unseen input must not act.
    const bool only_escape = full_screen_ && !fits();
    Devices& input = only_escape ? set_aside_ : devices_;
    auto time = now();
    int timeout = deadline ? milliseconds_until(*deadline, time) : kNoTimeout;
    if (system_->input_pending()) {
      // A lone ESC keeps its own timer, with a deadline or without.
      const int escape = milliseconds_until(last_input_ + kEscapeDeadline, time);
      timeout = timeout == kNoTimeout ? escape : std::min(timeout, escape);
    }
    const Ready ready = system_->wait_ready(timeout, Listen::kNotesAndInput);
    if (ready.notes) handle_notes();
    bool came = false;  // input, shown at once: the pointer may have moved
    if (ready.input && system_->read_input(input)) {
      last_input_ = now();
      came = true;
      // What the input said may be a note too: a console's size records come with its keys.
      handle_notes();
    }
    time = now();
    if (system_->input_pending() && time - last_input_ >= kEscapeDeadline) {
      system_->take_pending(input);
      came = true;
    }
    if (only_escape) pass_escapes_on();
    const bool done = (deadline && time >= *deadline) || watch.woken();
    // Input that ends the wait is drawn by the pass it ends it for, in that pass's one write.
    if (came && !done) flush();
    if (done) return;
  }
}

void BackendCore::handle_notes() {
  bool back = false;  // from a stop, whoever made it
  bool resize = false;
  for (Notes notes = system_->take_notes(); notes.any(); notes = system_->take_notes()) {
    // An end wins over a stop that came with it.
    if (notes.ending != 0) throw SignalEnd(notes.ending);
    if (notes.stop) {
      give_back();
      system_->stop();
    }
    back = back || notes.stop || notes.resume;
    resize = resize || notes.resize;
  }
  if (back) {
    come_back();
  } else if (resize && screen_shown_) {
    resized();
  }
}

// A window made smaller than 80x50 shows what fits, and nothing fails.
void BackendCore::resized() {
  query_size();
  system_->clear_screen();
  renderer_.set_size(size_.rows, size_.columns);
  // A button held as the notice came would go on repeating unseen.
  if (!fits()) devices_.mouse.forget_held();
  flush();
}

void BackendCore::pass_escapes_on() {
  for (auto key = set_aside_.keys.poll(); key; key = set_aside_.keys.poll()) {
    if (*key == Key::escape()) devices_.keys.push(*key);
  }
}

// The terminal as the user had it, for the stop: the shell or another program may use it
// meanwhile. What the program had on it stays asked for.
void BackendCore::give_back() {
  if (std::exchange(screen_shown_, false)) system_->screen_off();
  system_->raw_modes_off();
}

// After a stop, ours or one from outside (SIGSTOP), the modes are set and the full screen entered
// anew, whatever the shell did with them meanwhile, and everything is drawn again.
void BackendCore::come_back() {
  if (raw_modes_) system_->raw_modes_again();
  if (full_screen_) {
    show_screen();
    flush();
  }
}

}  // namespace kistwart
