#include "app/editor/overlays.h"

#include <optional>
#include <string>
#include <vector>

#include "app/editor/counts.h"
#include "app/editor/key_map.h"
#include "app/editor/program_state.h"
#include "screen/changes_overlay.h"
#include "screen/help_overlay.h"
#include "platform/input_wait.h"
#include "savegame/stores_space.h"

namespace kistwart {

void show_help(ProgramState& state) {
  TextConsole& console = state.platform.console();
  state.under_overlay = console.cells();
  draw_help_overlay(console, key_help_lines());
}

void show_changes(ProgramState& state) {
  std::vector<std::string> lines;
  try {
    // Against what the file at the path holds now: that is what SAVE Base would change.
    if (const std::optional<BaseRecord> in_file = state.file->read_at_path(state.base_number)) {
      std::vector<CountDifference> differences;
      for (int item = 0; item < kItemCount; ++item) {
        const auto i = static_cast<std::size_t>(item);
        if (in_file->counts[i] != state.base.counts[i])
          differences.push_back({item, in_file->counts[i], state.base.counts[i]});
      }
      lines = change_lines(state.item_names, differences, {stores_space(*in_file), stores_space(state.base)});
    } else {
      lines = {state.file->name() + " was deleted: SAVE Base writes it anew"};
    }
  } catch (const RuntimeError& error) {
    // Nothing is lost for a list that cannot be made: the editing goes on.
    lines = {state.file->name() + " cannot be read now: " + std::string(message(error.code()))};
  }
  TextConsole& console = state.platform.console();
  state.under_overlay = console.cells();
  draw_changes_overlay(console, state.base_number, lines);
}

void show_changes_of_bases(ProgramState& state) {
  std::vector<std::string> lines;
  for (const int base : changed_bases(state)) {
    const BaseRecord& shown = held_base(state, base);
    const BaseRecord read = file_record(state, base);
    std::vector<CountDifference> differences;
    for (int item = 0; item < kItemCount; ++item) {
      const auto i = static_cast<std::size_t>(item);
      if (read.counts[i] != shown.counts[i]) differences.push_back({item, read.counts[i], shown.counts[i]});
    }
    if (!lines.empty()) lines.emplace_back();
    lines.push_back("base " + std::to_string(base) + ":");
    const auto more = change_lines(state.item_names, differences, {stores_space(read), stores_space(shown)});
    lines.insert(lines.end(), more.begin(), more.end());
  }
  if (lines.empty()) lines.emplace_back("no base differs from the file");
  TextConsole& console = state.platform.console();
  draw_changes_overlay(console, std::string("Changes of every base against the file"), lines);
  wait_for_input(state.platform, state.pointer, {}, [](const Pointer&) { return false; });
  state.platform.mouse.forget_held_buttons();
  state.presses_taken = state.platform.mouse.presses();
}

void close_overlay(ProgramState& state) {
  state.platform.console().restore(*state.under_overlay);
  state.under_overlay.reset();
  state.platform.mouse.forget_held_buttons();  // a click held on does not go on to repeat
}

}  // namespace kistwart
