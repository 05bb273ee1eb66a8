#include "app/editor/keeping_work.h"

#include <ctime>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "savegame/backup.h"
#include "savegame/whole_file.h"
#include "screen/changes_overlay.h"
#include "screen/stores_view.h"

namespace kistwart {
namespace {

// "undone: Lasergewehr 12 -> 8": the item, then its count from and to.
std::string change_note(const ProgramState& state, std::string_view what, int item, int from, int to) {
  return std::string(what) + ": " + plain_item_name(state.item_names, item) + " " + std::to_string(from) +
         " -> " + std::to_string(to);
}

// The action comes right after it asked, by any of its ways: a held button's repeats never do.
bool again(const ProgramState& state, Question question, bool repeat) {
  return !repeat && state.asked == question;
}

void ask(ProgramState& state, Question question) {
  state.asked = question;
  state.asked_now = true;
}

// What a SAVE asks before it writes into the file at the path: nothing where the shown base's
// record there is as it was read or last saved.
std::optional<SaveQuestion> file_question(const ProgramState& state) {
  const std::optional<BaseRecord> there = state.file->read_at_path(state.base_number);
  if (!there) return SaveQuestion::kAnew;
  if (state.stored.differs(*there)) return SaveQuestion::kOverChanged;
  return std::nullopt;
}

// The file as start-up read it, into the backup beside the file now open. None, or why it could
// not be made ("cannot write BASE.BAK: Permission denied"), the path cut to the name for the
// status line.
std::optional<std::string> back_up(const ProgramState& state) {
  const std::string path = backup_path(state.file->path());
  try {
    write_backup(state.file->path(), state.as_read);
    return std::nullopt;
  } catch (const RuntimeError& error) {
    const std::string long_form = "cannot write " + path + ": ";
    const std::string short_form = "cannot write " + file_name_of(path) + ": ";
    const std::string& detail = error.detail();
    if (detail.starts_with(long_form)) return short_form + detail.substr(long_form.size());
    return detail.empty() ? short_form + std::string(message(error.code())) : detail;
  }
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

bool may_drop_changes(ProgramState& state, Leave action, bool repeat) {
  if (state.options.no_ask || !state.stored.differs(state.base)) return true;
  if (again(state, action, repeat)) return true;
  ask(state, action);
  return false;
}

void keep_file_as_read(ProgramState& state) {
  if (state.options.no_backup) return;
  state.as_read = read_whole_file(state.file->path());
  // An empty file (or one the open made) has nothing to keep, and an older BASE.BAK may have.
  state.backup_due = !state.as_read.empty();
}

void save_base(ProgramState& state, bool repeat) {
  // Saving without a backup, as asked, gives up the backup for the run. What the file holds is
  // looked at all the same: it may have changed since the question.
  if (again(state, SaveQuestion::kWithoutBackup, repeat)) state.backup_due = false;
  if (!state.options.no_ask) {
    if (const auto question = file_question(state); question && !again(state, *question, repeat)) {
      ask(state, *question);
      return;
    }
  }
  // Into the savegame's file as it is now: writing into one that was replaced or deleted helps nobody.
  if (state.file->path_state() != PathState::kOpenedFile) state.file->reopen();

  std::string saved_with;
  if (state.backup_due) {
    if (auto failure = back_up(state)) {
      if (!state.options.no_ask) {
        state.backup_failure = std::move(*failure);
        ask(state, SaveQuestion::kWithoutBackup);
        return;
      }
      state.note = std::move(*failure);
      state.note_warns = true;
    } else {
      saved_with = "backup " + file_name_of(backup_path(state.file->path()));
    }
    state.backup_due = false;
  }
  state.file->write(state.base_number, state.base);
  state.stored.saved(state.base, std::time(nullptr));
  state.saved_with = std::move(saved_with);
}

bool follow_path(ProgramState& state, int base_number) {
  switch (state.file->path_state()) {
    case PathState::kOpenedFile: return true;
    case PathState::kReplaced: state.file->reopen(); return true;
    case PathState::kGone: break;
  }
  state.note = state.file->name() + " was deleted: base " + std::to_string(base_number) + " not read";
  state.note_warns = true;
  return false;
}

StatusLine question_line(const ProgramState& state) {
  if (const auto* leave = std::get_if<Leave>(&*state.asked))
    return question_status(state.base_number, leave_words(*leave));
  switch (std::get<SaveQuestion>(*state.asked)) {
    case SaveQuestion::kOverChanged: return changed_file_status(state.file->name(), state.base_number);
    case SaveQuestion::kAnew: return deleted_file_status(state.file->name());
    case SaveQuestion::kWithoutBackup: return no_backup_status(state.backup_failure);
  }
  return {};
}

bool as_action(ProgramState& state, const std::function<bool()>& act) {
  state.note.clear();
  state.note_warns = false;
  state.asked_now = false;
  const bool going = act();
  if (!state.asked_now) state.asked.reset();
  return going;
}

void count_changed(ProgramState& state, int item, std::int16_t before, std::size_t press) {
  state.history.record(item, before, state.base.counts[static_cast<std::size_t>(item)], press);
}

void undo_change(ProgramState& state) {
  const auto change = state.history.undo();
  if (!change) {
    state.note = "nothing to undo";
    return;
  }
  state.base.counts[static_cast<std::size_t>(change->item)] = change->before;
  state.note = change_note(state, "undone", change->item, change->after, change->before);
}

void redo_change(ProgramState& state) {
  const auto change = state.history.redo();
  if (!change) {
    state.note = "nothing to redo";
    return;
  }
  state.base.counts[static_cast<std::size_t>(change->item)] = change->after;
  state.note = change_note(state, "redone", change->item, change->before, change->after);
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

}  // namespace kistwart
