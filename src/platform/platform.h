#pragma once
// The platform as the program sees it: console, keyboard, mouse, pauses, program end.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/backend.h"
#include "platform/error.h"
#include "platform/input/mouse_services.h"

namespace kistwart {

// Busy counts become real waits at this rate: 6000 counts take 100 ms.
inline constexpr std::int64_t kCountsPerSecond = 60'000;

class Platform {
 public:
  Platform(Devices& devices, Backend& backend)
      : mouse(devices.mouse), devices_(devices), backend_(backend) {
    devices.mouse.set_installed(backend.mouse_available());
    devices.mouse.set_clock([&backend] { return backend.now(); });
    devices.keys.set_clock([&backend] { return backend.now(); });
    devices.keys.set_press_count([&devices] { return devices.mouse.presses(); });
  }

  Mouse mouse;

  TextConsole& console() { return devices_.console; }
  Backend& backend() { return backend_; }
  KeyQueue& keys() { return devices_.keys; }

  // The key poll: the oldest key waiting, if any.
  std::optional<Key> key_poll() { return devices_.keys.poll(); }
  // A pause of `counts` busy counts: the screen is shown and input collected meanwhile. It may end
  // early at a press or a key, as `wake` says (Backend::wait).
  void pause(std::int64_t counts, Wake wake = Wake::kNever);
  // A wait with no deadline: the screen is shown and input collected until a press, or a press
  // or a key, ends it, as `wake` says (Backend::wait_for_wake).
  void wait_for_wake(Wake wake) { backend_.wait_for_wake(wake); }
  // 80 columns by 50 rows; "Illegal function call" where the terminal cannot give them. A window
  // too small, at start or later, shows `notice` on its last row until it is large enough.
  void set_screen_size(WindowNotice notice = {});
  // Program end: the display mode given back, everything shown.
  void program_end();

 private:
  Devices& devices_;
  Backend& backend_;
};

// A plain line may quote a path or an argument the user typed: no control character of theirs may
// reach the terminal, so each shows as "?": C0, DEL and C1 (bytes 0x80-0x9F, and U+0080-U+009F
// in UTF-8). Every other character and byte stays as it is.
std::string without_controls(std::string_view text);

// The standard error report: the message line, then (unless redirected) a key awaited.
// The caller has closed its files; the display is given back at the end. Then, on the normal
// screen, one plain line to standard error says what failed, where the error carries a detail.
void standard_error_report(Platform& platform, const RuntimeError& error);
inline void standard_error_report(Platform& platform, ErrorCode code) {
  standard_error_report(platform, RuntimeError(code));
}


}  // namespace kistwart
