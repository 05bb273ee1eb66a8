#include "platform/input_wait.h"

namespace kistwart {
namespace {

// The oldest key, where it came before the press that waits to be polled.
std::optional<KeyArrival> key_before_press(Platform& platform) {
  const KeyArrival* first = platform.keys().front();
  const auto press = platform.mouse.press_waiting();
  if (first == nullptr || !press || first->presses_before >= *press) return std::nullopt;
  return platform.keys().take();
}

}  // namespace

std::optional<KeyArrival> wait_for_input(Platform& platform, Pointer& pointer,
                                         const std::function<bool(const Pointer&)>& ends,
                                         const std::function<bool(const Pointer&)>& repeats) {
  for (;;) {
    // The wait ends at a press or a key, so that what the user did is acted on at once, and a key
    // or a press that waits already is taken without one. While a button is held the keys wait,
    // and only a press ends the wait, so that typing meanwhile does not hurry the repeat. Only the
    // repeat needs the pass's time: with no button held the wait has no deadline, and nothing
    // wakes the program while nothing happens. A motion wakes it too where `ends` may want it
    // (the mark follows the pointer); then the wait goes on unless `ends` says otherwise.
    if (platform.mouse.press_waiting()) {
      // Taken at once.
    } else if (platform.mouse.button_held() && (!repeats || repeats(pointer))) {
      platform.pause(kInputPauseCounts, Wake::kOnPress);
    } else if (platform.mouse.button_held()) {
      // Held where it repeats nothing: any input may end the hold or carry it onto what repeats.
      platform.wait_for_wake(Wake::kOnAnyInput);
    } else if (platform.keys().empty()) {
      platform.wait_for_wake(ends ? Wake::kOnAnyInput : Wake::kOnPressOrKey);
    }
    if (auto key = key_before_press(platform)) {
      platform.mouse.show();
      return key;
    }
    pointer = platform.mouse.poll();
    if (pointer.buttons.any()) return std::nullopt;
    // While a button is held the keyboard is not read: a key waits in the buffer. A held button
    // reads up until it repeats.
    if (platform.mouse.button_held()) continue;
    std::optional<KeyArrival> key = platform.keys().take();
    platform.mouse.show();
    if (key) return key;
    if (ends && ends(pointer)) return std::nullopt;
  }
}

}  // namespace kistwart
