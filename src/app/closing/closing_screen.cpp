#include "app/closing/closing_screen.h"

#include <chrono>
#include <string>

#include "app/closing/program_data.h"
#include "app/number/number_reader.h"
#include "platform/input_wait.h"
#include "screen/colours.h"
#include "screen/status_line.h"
#include "screen/stores_layout.h"

namespace kistwart {
namespace {

// A gathered line holds the LF before it, its characters and the CR after it: those two go, and
// so do its leading blanks. A buffer too short for that is "Illegal function call".
std::string line_of(const std::string& gathered) {
  if (gathered.size() < 2) throw RuntimeError(ErrorCode::kIllegalFunctionCall);
  std::string line = gathered.substr(1, gathered.size() - 2);
  line.erase(0, line.find_first_not_of(' '));
  return line;
}

// A click ends the wait at its press. Its release must reach the program before mouse reporting
// goes off, or the terminal types it into the shell; one that is still held after this long is
// left to the flush of the input at the end.
constexpr std::chrono::milliseconds kReleaseWait{300};

void await_release(Platform& platform) {
  Backend& backend = platform.backend();
  const Backend::Clock::time_point until = backend.now() + kReleaseWait;
  for (auto now = backend.now(); platform.mouse.button_held() && now < until; now = backend.now()) {
    backend.wait(std::chrono::duration_cast<std::chrono::microseconds>(until - now), Wake::kOnAnyInput);
  }
}

}  // namespace

void closing_screen(Platform& platform, Pointer& pointer, DataStream& stream) {
  TextConsole& console = platform.console();
  // Kept in single precision, as the text was stored with them: the position counts the values
  // read and wraps at kClosingPeriod, and a value is the character's code plus its position,
  // with the position's bits flipped in.
  float position = 0;
  float previous_code = 0;
  float row = layout::kClosingTextRow;  // of the next line
  std::string gathered;  // the characters of the line read so far, with the LF before them

  draw_status_line(console, closing_status(false));
  colours::use(console, colours::kClosing);
  for (;;) {
    const std::string_view entry = stream.read();
    const auto stored = static_cast<std::int16_t>(read_number("&H" + std::string(entry)));
    if (position == kClosingPeriod) position = 0;
    const float shifted = stored - position;
    const float code =
        static_cast<float>(static_cast<std::int32_t>(shifted) ^ static_cast<std::int32_t>(position));
    if (code == 10 && previous_code == 13) {
      if (gathered.size() < 3) {
        // An empty line takes no row.
        gathered.clear();
        console.print("", Ending::kLine);
      } else {
        console.locate(static_cast<int>(row), layout::kClosingTextColumn);
        console.print(line_of(gathered), Ending::kLine);
        gathered.clear();
        row += 1;
      }
    }
    if (code < 0 || code > 255) throw RuntimeError(ErrorCode::kIllegalFunctionCall);
    gathered += static_cast<char>(static_cast<unsigned char>(code));
    previous_code = code;
    position += 1;
    if (entry == "FF") break;
  }
  console.locate(static_cast<int>(row), layout::kClosingTextColumn);
  console.print(line_of(gathered), Ending::kLine);
  gathered.clear();

  platform.pause(kClosingPauseCounts);
  // What was pressed or clicked while the text could not be read yet does not end it.
  platform.keys().clear();
  platform.mouse.forget_presses();
  draw_status_line(console, closing_status(true));
  for (;;) {
    platform.mouse.show();
    const auto key = wait_for_input(platform, pointer);
    if (key && key->key == Key::escape()) break;
    if (pointer.buttons.left) {
      await_release(platform);
      break;
    }
  }
  console.cls();
}

}  // namespace kistwart
