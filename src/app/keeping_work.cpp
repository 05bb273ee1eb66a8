#include "app/keeping_work.h"

#include <string>
#include <vector>

#include "screen/changes_overlay.h"
#include "screen/stores_view.h"

namespace kistwart {
namespace {

// "undone: Lasergewehr 12 -> 8": the item, then its count from and to.
std::string change_note(const ProgramState& s, std::string_view what, int item, int from, int to) {
  return std::string(what) + ": " + plain_item_name(s.item_names, item) + " " + std::to_string(from) + " -> " +
         std::to_string(to);
}

}  // namespace

std::string_view leave_words(Leave action) {
  switch (action) {
    case Leave::kPrevBase: return "Prev Base";
    case Leave::kNextBase: return "Next Base";
    case Leave::kQuit: return "QUIT/EXIT";
    case Leave::kEscape: return "Escape";
    case Leave::kJump: return "jump";
  }
  return {};
}

bool may_drop_changes(ProgramState& s, Leave action, bool repeat) {
  if (s.options.no_ask || !s.stored.differs(s.base)) return true;
  if (repeat) {
    s.asked_now = s.asked == action;
    return false;
  }
  if (s.asked == action) return true;
  s.asked = action;
  s.asked_now = true;
  return false;
}

bool as_action(ProgramState& s, const std::function<bool()>& act) {
  s.note.clear();
  s.asked_now = false;
  const bool going = act();
  if (!s.asked_now) s.asked.reset();
  return going;
}

void count_changed(ProgramState& s, int item, std::int16_t before, std::size_t press) {
  s.history.record(item, before, s.base.counts[static_cast<std::size_t>(item)], press);
}

void undo_change(ProgramState& s) {
  const auto change = s.history.undo();
  if (!change) {
    s.note = "nothing to undo";
    return;
  }
  s.base.counts[static_cast<std::size_t>(change->item)] = change->before;
  s.note = change_note(s, "undone", change->item, change->after, change->before);
}

void redo_change(ProgramState& s) {
  const auto change = s.history.redo();
  if (!change) {
    s.note = "nothing to redo";
    return;
  }
  s.base.counts[static_cast<std::size_t>(change->item)] = change->after;
  s.note = change_note(s, "redone", change->item, change->before, change->after);
}

void show_changes(ProgramState& s) {
  std::vector<std::string> lines;
  try {
    // Against what the file holds now: that is what SAVE Base would change.
    BaseRecord in_file;
    s.file->read(s.base_number, in_file);
    std::vector<CountDifference> differences;
    for (int item = 0; item < kItemCount; ++item) {
      const auto i = static_cast<std::size_t>(item);
      if (in_file.counts[i] != s.base.counts[i]) differences.push_back({item, in_file.counts[i], s.base.counts[i]});
    }
    lines = change_lines(s.item_names, differences);
  } catch (const RuntimeError& error) {
    // Nothing is lost for a list that cannot be made: the editing goes on.
    lines = {s.file->name() + " cannot be read now: " + std::string(message(error.code()))};
  }
  TextConsole& c = s.platform.console();
  s.under_overlay = c.cells();
  draw_changes_overlay(c, s.base_number, lines);
}

}  // namespace kistwart
