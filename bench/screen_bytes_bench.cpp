// The bytes a terminal receives from the real program on a pseudo-terminal, as they arrive there
// (output processing sends each LF as CR LF): the set-up with the first drawing, the passes of a
// pointer that comes onto an item's ">>" and of a click there, and the closing screen. For a
// terminal whose terminfo entry has bce and rep (xterm-256color) and one that has no entry.

#include <benchmark/benchmark.h>

#include <chrono>
#include <exception>
#include <stdexcept>
#include <string>

#include "program_on_pty.h"
#include "screen/stores_layout.h"

namespace kistwart::bench {
namespace {

using namespace std::chrono_literals;

constexpr auto kQuiet = 150ms;  // no output for this long: the program is idle

std::string mouse_report(int code, layout::Cell cell, char final_byte) {
  return "\x1b[<" + std::to_string(code) + ";" + std::to_string(cell.column) + ";" +
         std::to_string(cell.row) + final_byte;
}

// Item 7's ">>" on the first page: the mark comes to it from item 0, where it starts.
layout::Cell raise_arrow() {
  layout::Cell cell = *layout::item_cell(7, layout::kPageUpStart);
  cell.column += layout::kRaiseArrowOffset;
  return cell;
}

void measure_screen_bytes(benchmark::State& state, const PtyTerminal& terminal) {
  for (auto _ : state) {
    ProgramOnPty program(1, terminal);
    program.settle(kQuiet);
    state.counters["first_screen"] = static_cast<double>(program.bytes_read());
    auto bytes_for = [&](const std::string& input, std::chrono::milliseconds time) {
      const std::size_t before = program.bytes_read();
      program.send_then_read_for(input, time);
      program.settle(kQuiet);
      return static_cast<double>(program.bytes_read() - before);
    };
    const layout::Cell raise = raise_arrow();
    state.counters["onto_raise"] = bytes_for(mouse_report(35, raise, 'M'), kQuiet);
    state.counters["click_raise"] = bytes_for(mouse_report(0, raise, 'M') + mouse_report(0, raise, 'm'), kQuiet);
    // Escape alone, read as Escape once nothing follows it; its pause shows the closing text.
    state.counters["closing_screen"] = bytes_for("\x1b", 300ms);
    if (program.bytes_read() == 0) throw std::runtime_error("the program drew nothing");
  }
}

// A program that does not start or answer is a failed figure, not a crash of the whole run.
void BM_ScreenBytes(benchmark::State& state, const PtyTerminal& terminal) {
  try {
    measure_screen_bytes(state, terminal);
  } catch (const std::exception& error) {
    state.SkipWithError(error.what());
  }
}

const PtyTerminal kBoth16{"xterm-256color", ""};
const PtyTerminal kBoth24{"xterm-256color", "truecolor"};
const PtyTerminal kNeither16{"kistwart-bench-unknown", ""};
const PtyTerminal kNeither24{"kistwart-bench-unknown", "truecolor"};

BENCHMARK_CAPTURE(BM_ScreenBytes, bce_rep_ansi16, kBoth16)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ScreenBytes, bce_rep_truecolor, kBoth24)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ScreenBytes, neither_ansi16, kNeither16)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ScreenBytes, neither_truecolor, kNeither24)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace kistwart::bench
