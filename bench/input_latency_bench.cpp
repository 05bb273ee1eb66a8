// Input as a user gives it, against the real program on a pseudo-terminal: how soon a click or a
// key shows on the screen, and how many count changes clicks of given rates and lengths make,
// read back from the saved file. Aims: a median under 5 ms and a worst under 15 ms; 15 changes
// for 15 clicks at any rate; one change for a click of any human length.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <exception>
#include <optional>
#include <random>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "program_on_pty.h"
#include "screen/stores_layout.h"

namespace kistwart::bench {
namespace {

using namespace std::chrono_literals;
using Milliseconds = std::chrono::duration<double, std::milli>;

constexpr auto kQuiet = 150ms;       // no output for this long: the program is idle
constexpr auto kNoAnswer = 500ms;    // a click or key with no output by then had none
constexpr auto kSaveHold = 120ms;    // long enough for any poll to see it
constexpr int kSamples = 20;
constexpr int kGiveUpAfter = 3;      // answerless samples in a row from the start: no response
constexpr int kClicks = 15;
constexpr std::uint32_t kSeed = 1;   // the same "random" moments each run

// SGR mouse reports: 0 the left button, 35 a motion with no button held.
std::string mouse_report(int code, layout::Cell cell, char final_byte) {
  return "\x1b[<" + std::to_string(code) + ";" + std::to_string(cell.column) + ";" +
         std::to_string(cell.row) + final_byte;
}
std::string motion(layout::Cell cell) { return mouse_report(35, cell, 'M'); }
std::string press(layout::Cell cell) { return mouse_report(0, cell, 'M'); }
std::string release(layout::Cell cell) { return mouse_report(0, cell, 'm'); }

layout::Cell on_item(int item, int offset) {
  const layout::Cell line = *layout::item_cell(item, layout::kPageUpStart);
  return {line.row, line.column + offset};
}

layout::Cell save_button() {
  const layout::Button& save = layout::button(layout::ButtonAction::kSave);
  return {layout::kButtonRow, (save.hit_first + save.hit_last) / 2};
}

// The program on base 1, idle on its first screen; the clicks edit the item of the first page
// with the lowest count, so that they never reach the top.
struct Session {
  ProgramOnPty program;
  BaseRecord before = program.base_record(1);
  int item = lowest_count_item();
  layout::Cell raise = on_item(item, layout::kRaiseArrowOffset);

  Session() {
    program.settle(kQuiet);
    program.send_then_read_for(motion(raise), kQuiet);
  }

  int lowest_count_item() const {
    const auto first_page = before.counts.begin() + layout::kItemsShown;
    return static_cast<int>(std::min_element(before.counts.begin(), first_page) - before.counts.begin());
  }

  // Clicks SAVE Base, leaves with Escape twice and returns how far the item's count in the file
  // moved.
  int saved_change() {
    const layout::Cell save = save_button();
    program.send_then_read_for(motion(save), kQuiet);
    program.send_then_read_for(press(save), kSaveHold);
    program.send_then_read_for(release(save), kQuiet);
    program.settle(kQuiet);
    // Escape to the closing screen; Escape there again, as often as its pause needs.
    for (int tries = 0;; ++tries) {
      if (tries == 5) throw std::runtime_error("the program did not end on Escape");
      program.send_then_read_for("\x1b", 300ms);
      program.send("\x1b");
      if (program.wait_for_exit(2s)) break;
    }
    return program.base_record(1).counts[static_cast<std::size_t>(item)] -
           before.counts[static_cast<std::size_t>(item)];
  }
};

// Writes `input` at kSamples random moments while the program is idle and times its answers.
void time_answers(benchmark::State& state, Session& session, const std::string& input) {
  std::mt19937 random(kSeed);
  std::uniform_int_distribution<int> moment_ms(0, 200);
  std::vector<double> times;
  int unanswered = 0;
  for (int i = 0; i < kSamples; ++i) {
    if (times.empty() && unanswered == kGiveUpAfter) break;
    session.program.settle(kQuiet);
    std::this_thread::sleep_for(std::chrono::milliseconds(moment_ms(random)));
    const auto sent = Clock::now();
    session.program.send(input);
    if (const auto answer = session.program.first_output(sent, kNoAnswer)) {
      times.push_back(Milliseconds(*answer).count());
    } else {
      ++unanswered;
    }
  }
  state.counters["answered"] = static_cast<double>(times.size());
  state.counters["unanswered"] = unanswered;
  if (times.empty()) {
    state.SetLabel("no response within " +
                   std::to_string(std::chrono::duration_cast<std::chrono::milliseconds>(kNoAnswer).count()) + " ms");
    return;
  }
  std::sort(times.begin(), times.end());
  const std::size_t n = times.size();
  state.counters["median_ms"] = n % 2 == 1 ? times[n / 2] : (times[n / 2 - 1] + times[n / 2]) / 2;
  state.counters["worst_ms"] = times.back();
  state.counters["best_ms"] = times.front();
  state.SetLabel("aim: median < 5 ms, worst < 15 ms");
}

// Press and release together on ">>": the time until the program's first output; and the
// changes they made, one each.
void BM_ClickToScreen(benchmark::State& state) {
  for (auto _ : state) {
    Session session;
    time_answers(state, session, press(session.raise) + release(session.raise));
    state.counters["changes"] = session.saved_change();
  }
}

// `+` with the item marked by a click on its name: the time until the program's first output;
// and the changes it made, one each.
void BM_KeyToScreen(benchmark::State& state) {
  for (auto _ : state) {
    Session session;
    const layout::Cell name = on_item(session.item, layout::kNameOffset);
    session.program.send_then_read_for(motion(name), kQuiet);
    session.program.send_then_read_for(press(name), kSaveHold);
    session.program.send_then_read_for(release(name), kQuiet);
    time_answers(state, session, "+");
    state.counters["changes"] = session.saved_change();
  }
}

// kClicks clicks on ">>" at range(0) a second, each held half its period.
void BM_ClicksAtRate(benchmark::State& state) {
  const auto period = std::chrono::duration_cast<Clock::duration>(1s) / state.range(0);
  for (auto _ : state) {
    Session session;
    auto start = Clock::now();
    for (int i = 0; i < kClicks; ++i, start += period) {
      session.program.send_then_read_until(press(session.raise), start + period / 2);
      session.program.send_then_read_until(release(session.raise), start + period);
    }
    state.counters["changes"] = session.saved_change();
    state.SetLabel("aim: " + std::to_string(kClicks) + " changes");
  }
}

// One click on ">>" held range(0) ms.
void BM_ClickHeld(benchmark::State& state) {
  for (auto _ : state) {
    Session session;
    session.program.send_then_read_for(press(session.raise), std::chrono::milliseconds(state.range(0)));
    session.program.send_then_read_for(release(session.raise), kQuiet);
    state.counters["changes"] = session.saved_change();
    state.SetLabel("aim: 1 change");
  }
}

// A program that does not start, answer or end is a failed figure, not a crash of the whole run.
template <void (*Measure)(benchmark::State&)>
void guarded(benchmark::State& state) {
  try {
    Measure(state);
  } catch (const std::exception& error) {
    state.SkipWithError(error.what());
  }
}

BENCHMARK(guarded<BM_ClickToScreen>)->Name("BM_ClickToScreen")
    ->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(guarded<BM_KeyToScreen>)->Name("BM_KeyToScreen")
    ->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(guarded<BM_ClicksAtRate>)->Name("BM_ClicksAtRate")->ArgName("per_s")->Arg(5)->Arg(10)->Arg(15)->Arg(20)
    ->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(guarded<BM_ClickHeld>)->Name("BM_ClickHeld")->ArgName("ms")->Arg(50)->Arg(150)->Arg(250)->Arg(350)
    ->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace kistwart::bench
