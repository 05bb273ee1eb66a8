// Bytes and time to bring the terminal from one frame of the stores screen to the next: the
// bytes the program writes (a line end is LF alone, as on a terminal whose output processing
// adds the CR). Frames come from the real start-up, drawing pass and closing screen on the
// scripted backend; they are the console's cells without the pointer overlay, whose cost the
// pause benchmark measures. The first drawing and the closing screen are measured with each
// capability on and off: bce (background-colour erase), rep (REP), both, neither.

#include <benchmark/benchmark.h>

#include <chrono>
#include <stdexcept>
#include <string>

#include "app/closing/closing_screen.h"
#include "app/editor/editing_loop.h"
#include "app/start_up.h"
#include "platform/display/renderer.h"
#include "platform/input/key.h"
#include "screen/stores_layout.h"
#include "support/rig.h"

namespace kistwart {
namespace {

using Cells = TextConsole::Cells;
using Clock = std::chrono::steady_clock;

// Item 7 (count 6 in base 1) on the first page.
constexpr layout::Cell kItem = *layout::item_cell(7, layout::kPageUpStart);
constexpr layout::Cell kNextItem = *layout::item_cell(8, layout::kPageUpStart);
// The left button down there.
constexpr Pointer on(layout::Cell cell, int offset) {
  return {static_cast<std::int16_t>(cell.row), static_cast<std::int16_t>(cell.column + offset), {.left = true}};
}
constexpr Pointer kOnName = on(kItem, layout::kNameOffset + 4);
constexpr Pointer kOnNextName = on(kNextItem, layout::kNameOffset + 4);
constexpr Pointer kOnRaise = on(kItem, layout::kRaiseArrowOffset);
// A click on the button bar outside every button: a pass that marks no item.
constexpr Pointer kOffList = on({layout::kButtonRow, 1}, 0);
static_assert(!layout::button_at(layout::kButtonRow, 1));

// The program right after start-up on base 1 of the sample game.
struct Scene {
  testing::Rig rig;

  Scene() {
    rig.state.game_directory = KISTWART_EXAMPLES;
    if (start_up(rig.state, "1") != StartUp::kEditing) throw std::runtime_error("start-up failed");
  }
  // One drawing pass as the editing loop runs it once wait_for_input has left the pointer so.
  const Cells& pass(Pointer pointer) {
    rig.state.pointer = pointer;
    drawing_pass(rig.state);
    return rig.console().cells();
  }
};

constexpr TerminalCapabilities kNeither{.line_end = LineEnd::kLineFeed};
constexpr TerminalCapabilities kBce{.background_erase = true, .line_end = LineEnd::kLineFeed};
constexpr TerminalCapabilities kRep{.repeat = true, .line_end = LineEnd::kLineFeed};
constexpr TerminalCapabilities kBoth{.background_erase = true, .repeat = true, .line_end = LineEnd::kLineFeed};

// The renderer as it stands after the first drawing (the loop's first pass, pointer state all 0).
Renderer after_first_drawing(Scene& scene, ColorMode mode, TerminalCapabilities capabilities = kBoth) {
  Renderer renderer(mode, capabilities);
  std::string sink;
  renderer.render(scene.pass({}), sink);
  return renderer;
}

// The closing text over the stores screen, as the closing screen's pause shows it.
Cells closing_frame(Scene& scene) {
  Cells shown{};
  scene.rig.script.then([&shown](Devices& devices) { shown = devices.console.cells(); });
  scene.rig.script.then_key(Key::escape());
  closing_screen(scene.rig.platform, scene.rig.state.pointer, scene.rig.state.stream);
  return shown;
}

// Times one render from what `shown` holds to `frame`; only the render itself is timed.
void time_render(benchmark::State& state, const Renderer& shown, const Cells& frame) {
  std::string out;
  for (auto _ : state) {
    Renderer renderer = shown;
    out.clear();
    auto start = Clock::now();
    renderer.render(frame, out);
    auto end = Clock::now();
    benchmark::DoNotOptimize(out.data());
    state.SetIterationTime(std::chrono::duration<double>(end - start).count());
  }
  state.counters["bytes"] = static_cast<double>(out.size());
}

void BM_FirstDrawing(benchmark::State& state, ColorMode mode, TerminalCapabilities capabilities) {
  Scene scene;
  time_render(state, Renderer(mode, capabilities), scene.pass({}));
}

void BM_ClosingScreen(benchmark::State& state, ColorMode mode, TerminalCapabilities capabilities) {
  Scene scene;
  Renderer shown = after_first_drawing(scene, mode, capabilities);
  time_render(state, shown, closing_frame(scene));
}

void BM_NothingChanged(benchmark::State& state, ColorMode mode) {
  Scene scene;
  Renderer shown = after_first_drawing(scene, mode);
  time_render(state, shown, scene.pass({}));
}

// The flush after the pass with `after`, the terminal showing the pass with `before`.
void BM_Changed(benchmark::State& state, ColorMode mode, Pointer before, Pointer after) {
  Scene scene;
  Renderer shown = after_first_drawing(scene, mode);
  std::string sink;
  shown.render(scene.pass(before), sink);
  time_render(state, shown, scene.pass(after));
}

// A whole pass of the editing loop and its flush, each from the screen that the pass with
// `pointer` left (the counts put back, so that a raise changes the count every time).
void BM_EditingPass(benchmark::State& state, Pointer pointer) {
  Scene scene;
  Renderer shown = after_first_drawing(scene, ColorMode::kTrueColor);
  std::string out;
  shown.render(scene.pass(pointer), out);
  const auto counts = scene.rig.state.base.counts;
  for (auto _ : state) {
    Renderer renderer = shown;
    scene.rig.state.base.counts = counts;
    out.clear();
    auto start = Clock::now();
    drawing_pass(scene.rig.state);
    renderer.render(scene.rig.console().cells(), out);
    auto end = Clock::now();
    benchmark::DoNotOptimize(out.data());
    state.SetIterationTime(std::chrono::duration<double>(end - start).count());
  }
  state.counters["bytes"] = static_cast<double>(out.size());
}

constexpr auto kTrue = ColorMode::kTrueColor;
constexpr auto kAnsi = ColorMode::kAnsi16;

BENCHMARK_CAPTURE(BM_FirstDrawing, ansi16_neither, kAnsi, kNeither)->UseManualTime();
BENCHMARK_CAPTURE(BM_FirstDrawing, ansi16_bce, kAnsi, kBce)->UseManualTime();
BENCHMARK_CAPTURE(BM_FirstDrawing, ansi16_rep, kAnsi, kRep)->UseManualTime();
BENCHMARK_CAPTURE(BM_FirstDrawing, ansi16_both, kAnsi, kBoth)->UseManualTime();
BENCHMARK_CAPTURE(BM_FirstDrawing, truecolor_neither, kTrue, kNeither)->UseManualTime();
BENCHMARK_CAPTURE(BM_FirstDrawing, truecolor_bce, kTrue, kBce)->UseManualTime();
BENCHMARK_CAPTURE(BM_FirstDrawing, truecolor_rep, kTrue, kRep)->UseManualTime();
BENCHMARK_CAPTURE(BM_FirstDrawing, truecolor_both, kTrue, kBoth)->UseManualTime();
BENCHMARK_CAPTURE(BM_ClosingScreen, ansi16_neither, kAnsi, kNeither)->UseManualTime();
BENCHMARK_CAPTURE(BM_ClosingScreen, ansi16_bce, kAnsi, kBce)->UseManualTime();
BENCHMARK_CAPTURE(BM_ClosingScreen, ansi16_rep, kAnsi, kRep)->UseManualTime();
BENCHMARK_CAPTURE(BM_ClosingScreen, ansi16_both, kAnsi, kBoth)->UseManualTime();
BENCHMARK_CAPTURE(BM_ClosingScreen, truecolor_neither, kTrue, kNeither)->UseManualTime();
BENCHMARK_CAPTURE(BM_ClosingScreen, truecolor_bce, kTrue, kBce)->UseManualTime();
BENCHMARK_CAPTURE(BM_ClosingScreen, truecolor_rep, kTrue, kRep)->UseManualTime();
BENCHMARK_CAPTURE(BM_ClosingScreen, truecolor_both, kTrue, kBoth)->UseManualTime();
BENCHMARK_CAPTURE(BM_NothingChanged, truecolor, kTrue)->UseManualTime();
// A click on ">>" of an item, coming from no marked item: its name mark and its count change.
BENCHMARK_CAPTURE(BM_Changed, count_and_mark_truecolor, kTrue, kOffList, kOnRaise)->UseManualTime();
BENCHMARK_CAPTURE(BM_Changed, count_and_mark_ansi16, kAnsi, kOffList, kOnRaise)->UseManualTime();
// A click on the next item's name: the mark leaves one name for the next.
BENCHMARK_CAPTURE(BM_Changed, next_item_truecolor, kTrue, kOnName, kOnNextName)->UseManualTime();
BENCHMARK_CAPTURE(BM_Changed, next_item_ansi16, kAnsi, kOnName, kOnNextName)->UseManualTime();
// Another click on the same ">>": only the count's digit changes.
BENCHMARK_CAPTURE(BM_Changed, click_count_truecolor, kTrue, kOnRaise, kOnRaise)->UseManualTime();
BENCHMARK_CAPTURE(BM_Changed, click_count_ansi16, kAnsi, kOnRaise, kOnRaise)->UseManualTime();
BENCHMARK_CAPTURE(BM_EditingPass, nothing_changed, kOnName)->UseManualTime();
BENCHMARK_CAPTURE(BM_EditingPass, count_raised, kOnRaise)->UseManualTime();

}  // namespace
}  // namespace kistwart
