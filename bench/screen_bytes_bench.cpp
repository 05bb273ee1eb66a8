// The bytes a terminal receives from the real program on a pseudo-terminal, as they arrive there
// (output processing sends each LF as CR LF), screen by screen: the set-up, the first drawing, a
// motion and a click read together, the help overlay, the overview, the closing screen and the
// leaving. Each screen is set beside its floor: the row search's bytes from the screen the
// terminal showed before to the one it shows after (both read back through the test terminal),
// counted as the terminal receives them. For a terminal whose terminfo entry has bce, rep and the
// line-drawing set (xterm-256color) and one that has no entry.

#include <benchmark/benchmark.h>

#include <array>
#include <chrono>
#include <exception>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>

#include "platform/display/cp437.h"
#include "platform/display/renderer.h"
#include "program_on_pty.h"
#include "screen/stores_layout.h"
#include "support/terminal_interpreter.h"

namespace kistwart::bench {
namespace {

using namespace std::chrono_literals;
using Cells = TextConsole::Cells;
using testing::TerminalInterpreter;

constexpr auto kQuiet = 150ms;  // no output for this long: the program is idle

std::string mouse_report(int code, layout::Cell cell, char final_byte) {
  return "\x1b[<" + std::to_string(code) + ";" + std::to_string(cell.column) + ";" +
         std::to_string(cell.row) + final_byte;
}

// An item's ">>" on the first page.
layout::Cell raise_arrow(int item) {
  layout::Cell cell = *layout::item_cell(item, layout::kPageUpStart);
  cell.column += layout::kRaiseArrowOffset;
  return cell;
}

// The terminal's cells back as the console's: glyph to CP437 byte, colour to VGA's number.
class CellsReadBack {
 public:
  CellsReadBack() {
    for (int b = 255; b >= 1; --b) glyphs_[std::string(cp437_glyph(static_cast<std::uint8_t>(b)))] = b;
  }
  Cells operator()(const TerminalInterpreter& terminal) const {
    Cells cells{};
    for (int row = 1; row <= TextConsole::kRows; ++row) {
      for (int column = 1; column <= TextConsole::kColumns; ++column) {
        const testing::ShownCell& shown = terminal.cell(row, column);
        const auto glyph = glyphs_.find(shown.glyph);
        Cell& cell = cells[static_cast<std::size_t>((row - 1) * TextConsole::kColumns + column - 1)];
        cell.ch = static_cast<std::uint8_t>(glyph == glyphs_.end() ? '?' : glyph->second);
        cell.fg = static_cast<std::uint8_t>(vga(shown.fg, 7) + (shown.blink ? 16 : 0));
        cell.bg = static_cast<std::uint8_t>(vga(shown.bg, 0) % 8);
      }
    }
    return cells;
  }

 private:
  static int vga(int rgb, int default_colour) {
    static constexpr std::array<int, 16> kVga = {
        0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
        0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF,
    };
    for (std::size_t k = 0; k < kVga.size(); ++k) {
      if (kVga[k] == rgb) return static_cast<int>(k);
    }
    return default_colour;
  }
  std::map<std::string, int> glyphs_;
};

struct Terminal {
  PtyTerminal pty;
  TerminalCapabilities capabilities;  // as the entry has them, a line end as CR LF
  ColorMode mode;
};

// The program on its pty, its output followed by a test terminal.
class Watched {
 public:
  explicit Watched(const Terminal& terminal)
      : terminal_(terminal),
        program_(1, terminal.pty),
        shown_({.background_erase = terminal.capabilities.background_erase, .newline_returns = false}) {}

  // Sends `input` and reads until the program is quiet; answers the bytes that came.
  std::string step(const std::string& input, std::chrono::milliseconds time = kQuiet) {
    const std::size_t before = program_.output().size();
    if (!input.empty()) program_.send_then_read_for(input, time);
    program_.settle(kQuiet);
    std::string came = program_.output().substr(before);
    shown_.apply(came);
    if (!shown_.fault().empty()) throw std::runtime_error("the test terminal: " + shown_.fault());
    return came;
  }
  Cells cells() const { return read_back_(shown_); }
  // The row search's bytes from `before` (none: nothing known) to `after`, as the terminal gets them.
  double floor(const std::optional<Cells>& before, const Cells& after) const {
    Renderer renderer(terminal_.mode, terminal_.capabilities);
    std::string out;
    if (before) renderer.render(*before, out);
    out.clear();
    renderer.render(after, out);
    return static_cast<double>(out.size());
  }
  ProgramOnPty& program() { return program_; }

 private:
  Terminal terminal_;
  ProgramOnPty program_;
  TerminalInterpreter shown_;
  CellsReadBack read_back_;
};

// The private modes (CSI ? ... h or l) the output starts with: the set-up.
std::size_t set_up_length(const std::string& output) {
  std::size_t at = 0;
  while (output.compare(at, 3, "\x1b[?") == 0) {
    const std::size_t end = output.find_first_of("hl", at + 3);
    if (end == std::string::npos) break;
    at = end + 1;
  }
  return at;
}

void count(benchmark::State& state, const std::string& name, double bytes, double floor) {
  state.counters[name] = bytes;
  state.counters[name + "_floor"] = floor;
  state.counters[name + "_ratio"] = floor > 0 ? bytes / floor : 0;
}

void measure_screen_bytes(benchmark::State& state, const Terminal& terminal) {
  for (auto _ : state) {
    {
      Watched watched(terminal);
      const std::string first = watched.step("");
      const std::size_t set_up = set_up_length(first);
      state.counters["set_up"] = static_cast<double>(set_up);
      const Cells stores = watched.cells();
      count(state, "first_drawing", static_cast<double>(first.size() - set_up), watched.floor(std::nullopt, stores));

      // From item 0 onto item 12's ">>" and a click there, in one read: the mark moves, the count
      // rises, the status line says so.
      const layout::Cell raise = raise_arrow(12);
      const std::string click = watched.step(mouse_report(35, raise, 'M') + mouse_report(0, raise, 'M') +
                                             mouse_report(0, raise, 'm'));
      const Cells clicked = watched.cells();
      count(state, "motion_and_click", static_cast<double>(click.size()), watched.floor(stores, clicked));

      const std::string help = watched.step("\x1bOP");  // F1
      count(state, "help_overlay", static_cast<double>(help.size()), watched.floor(clicked, watched.cells()));
    }
    {
      Watched watched(terminal);
      watched.step("");
      const Cells stores = watched.cells();
      const std::string overview = watched.step("\x1bOS");  // F4
      count(state, "overview", static_cast<double>(overview.size()), watched.floor(stores, watched.cells()));
    }
    {
      Watched watched(terminal);
      watched.step("");
      const Cells stores = watched.cells();
      // Escape alone, read as Escape once nothing follows it; its pause shows the closing text.
      const std::string closing = watched.step("\x1b", 1600ms);  // past the pause, which drops keys
      count(state, "closing_screen", static_cast<double>(closing.size()), watched.floor(stores, watched.cells()));
      const std::size_t before = watched.program().output().size();
      watched.program().send("\x1b");
      if (!watched.program().wait_for_exit(5s)) throw std::runtime_error("the program did not end");
      state.counters["leaving"] = static_cast<double>(watched.program().output().size() - before);
    }
  }
}

// A program that does not start or answer is a failed figure, not a crash of the whole run.
void BM_ScreenBytes(benchmark::State& state, const Terminal& terminal) {
  try {
    measure_screen_bytes(state, terminal);
  } catch (const std::exception& error) {
    state.SkipWithError(error.what());
  }
}

constexpr TerminalCapabilities kXterm{
    .background_erase = true, .repeat = true, .line_end = LineEnd::kCarriageReturnLineFeed, .line_drawing = true};
constexpr TerminalCapabilities kNoEntry{.line_end = LineEnd::kCarriageReturnLineFeed};

const Terminal kBoth16{{"xterm-256color", ""}, kXterm, ColorMode::kAnsi16};
const Terminal kBoth24{{"xterm-256color", "truecolor"}, kXterm, ColorMode::kTrueColor};
const Terminal kNeither16{{"kistwart-bench-unknown", ""}, kNoEntry, ColorMode::kAnsi16};
const Terminal kNeither24{{"kistwart-bench-unknown", "truecolor"}, kNoEntry, ColorMode::kTrueColor};

BENCHMARK_CAPTURE(BM_ScreenBytes, xterm_ansi16, kBoth16)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ScreenBytes, xterm_truecolor, kBoth24)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ScreenBytes, no_entry_ansi16, kNeither16)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ScreenBytes, no_entry_truecolor, kNeither24)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace kistwart::bench
