#include "app/keeping_work.h"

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
std::string change_note(const ProgramState& s, std::string_view what, int item, int from, int to) {
  return std::string(what) + ": " + plain_item_name(s.item_names, item) + " " + std::to_string(from) + " -> " +
         std::to_string(to);
}

// The action comes right after it asked, by any of its ways: a held button's repeats never do.
bool again(const ProgramState& s, Question question, bool repeat) { return !repeat && s.asked == question; }

void ask(ProgramState& s, Question question) {
  s.asked = question;
  s.asked_now = true;
}

// What a SAVE asks before it writes into the file at the path: nothing where the shown base's
// record there is as it was read or last saved.
std::optional<SaveQuestion> file_question(const ProgramState& s) {
  const std::optional<BaseRecord> there = s.file->read_at_path(s.base_number);
  if (!there) return SaveQuestion::kAnew;
  if (s.stored.differs(*there)) return SaveQuestion::kOverChanged;
  return std::nullopt;
}

// The file as start-up read it, into the backup beside the file now open. None, or why it could
// not be made ("cannot write BASE.BAK: Permission denied"), the path cut to the name for the
// status line.
std::optional<std::string> back_up(const ProgramState& s) {
  const std::string path = backup_path(s.file->path());
  try {
    write_backup(s.file->path(), s.as_read);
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

bool may_drop_changes(ProgramState& s, Leave action, bool repeat) {
  if (s.options.no_ask || !s.stored.differs(s.base)) return true;
  if (again(s, action, repeat)) return true;
  ask(s, action);
  return false;
}

void keep_file_as_read(ProgramState& s) {
  if (s.options.no_backup) return;
  s.as_read = read_whole_file(s.file->path());
  // An empty file (or one the open made) has nothing to keep, and an older BASE.BAK may have.
  s.backup_due = !s.as_read.empty();
}

void save_base(ProgramState& s, bool repeat) {
  // Saving without a backup, as asked, gives up the backup for the run. What the file holds is
  // looked at all the same: it may have changed since the question.
  if (again(s, SaveQuestion::kWithoutBackup, repeat)) s.backup_due = false;
  if (!s.options.no_ask) {
    if (const auto question = file_question(s); question && !again(s, *question, repeat)) {
      ask(s, *question);
      return;
    }
  }
  // Into the savegame's file as it is now: writing into one that was replaced or deleted helps nobody.
  if (s.file->path_state() != PathState::kOpenedFile) s.file->reopen();

  std::string saved_with;
  if (s.backup_due) {
    if (auto failure = back_up(s)) {
      if (!s.options.no_ask) {
        s.backup_failure = std::move(*failure);
        ask(s, SaveQuestion::kWithoutBackup);
        return;
      }
      s.note = std::move(*failure);
      s.note_warns = true;
    } else {
      saved_with = "backup " + file_name_of(backup_path(s.file->path()));
    }
    s.backup_due = false;
  }
  s.file->write(s.base_number, s.base);
  s.stored.saved(s.base, std::time(nullptr));
  s.saved_with = std::move(saved_with);
}

bool follow_path(ProgramState& s, int base_number) {
  switch (s.file->path_state()) {
    case PathState::kOpenedFile: return true;
    case PathState::kReplaced: s.file->reopen(); return true;
    case PathState::kGone: break;
  }
  s.note = s.file->name() + " was deleted: base " + std::to_string(base_number) + " not read";
  s.note_warns = true;
  return false;
}

StatusLine question_line(const ProgramState& s) {
  if (const auto* leave = std::get_if<Leave>(&*s.asked)) return question_status(s.base_number, leave_words(*leave));
  switch (std::get<SaveQuestion>(*s.asked)) {
    case SaveQuestion::kOverChanged: return changed_file_status(s.file->name(), s.base_number);
    case SaveQuestion::kAnew: return deleted_file_status(s.file->name());
    case SaveQuestion::kWithoutBackup: return no_backup_status(s.backup_failure);
  }
  return {};
}

bool as_action(ProgramState& s, const std::function<bool()>& act) {
  s.note.clear();
  s.note_warns = false;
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
    // Against what the file at the path holds now: that is what SAVE Base would change.
    if (const std::optional<BaseRecord> in_file = s.file->read_at_path(s.base_number)) {
      std::vector<CountDifference> differences;
      for (int item = 0; item < kItemCount; ++item) {
        const auto i = static_cast<std::size_t>(item);
        if (in_file->counts[i] != s.base.counts[i]) differences.push_back({item, in_file->counts[i], s.base.counts[i]});
      }
      lines = change_lines(s.item_names, differences);
    } else {
      lines = {s.file->name() + " was deleted: SAVE Base writes it anew"};
    }
  } catch (const RuntimeError& error) {
    // Nothing is lost for a list that cannot be made: the editing goes on.
    lines = {s.file->name() + " cannot be read now: " + std::string(message(error.code()))};
  }
  TextConsole& c = s.platform.console();
  s.under_overlay = c.cells();
  draw_changes_overlay(c, s.base_number, lines);
}

}  // namespace kistwart
