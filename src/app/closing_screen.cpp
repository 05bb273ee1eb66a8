#include "app/closing_screen.h"

#include <string>

#include "app/editing_loop.h"
#include "app/number_reader.h"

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

}  // namespace

void closing_screen(ProgramState& s, DataStream& stream) {
  TextConsole& c = s.platform.console();
  float A = 0;     // the position counter
  float COLD = 0;  // the code unscrambled before
  float W = 15;    // the row of the next line
  const float X = 3;
  std::string DAT;

  c.color(10, 1);
  for (;;) {
    const std::string_view entry = stream.read();
    const auto F = static_cast<std::int16_t>(read_number("&H" + std::string(entry)));
    if (A == kClosingPeriod) A = 0;
    const float D = F - A;
    const float C = static_cast<float>(static_cast<std::int32_t>(D) ^ static_cast<std::int32_t>(A));
    if (C == 10 && COLD == 13) {
      if (DAT.size() < 3) {
        // An empty line takes no row.
        DAT.clear();
        c.print("", Ending::kLine);
      } else {
        c.locate(static_cast<int>(W), static_cast<int>(X));
        c.print(line_of(DAT), Ending::kLine);
        DAT.clear();
        W += 1;
      }
    }
    if (C < 0 || C > 255) throw RuntimeError(ErrorCode::kIllegalFunctionCall);
    DAT += static_cast<char>(static_cast<unsigned char>(C));
    COLD = C;
    A += 1;
    if (entry == "FF") break;
  }
  c.locate(static_cast<int>(W), 3);
  c.print(line_of(DAT), Ending::kLine);
  DAT.clear();

  s.platform.pause(kClosingPauseCounts);
  for (;;) {
    s.platform.mouse.MOUSESHOW();
    if (GETTASTE(s.platform, s.pointer) == kEscapeKey || s.pointer.L == -1) break;
  }
  c.cls();
}

}  // namespace kistwart
