#include "app/editor/saving.h"

#include <ctime>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "app/editor/ask_once.h"
#include "app/editor/counts.h"
#include "savegame/backup.h"
#include "savegame/whole_file.h"
#include "screen/status_line.h"

namespace kistwart {
namespace {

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

// The backup, where the run's first write is still to come. False where it could not be made and
// the status line asks whether to save without one; `saved_with` names it where it was made.
bool backed_up(ProgramState& state, std::string& saved_with) {
  if (!state.backup_due) return true;
  if (auto failure = back_up(state)) {
    if (!state.options.no_ask) {
      state.backup_failure = std::move(*failure);
      ask(state, SaveQuestion::kWithoutBackup);
      return false;
    }
    state.note = std::move(*failure);
    state.note_warns = true;
  } else {
    saved_with = "backup " + file_name_of(backup_path(state.file->path()));
  }
  state.backup_due = false;
  return true;
}

// The file as now known, for a file deleted after this save; the backup is made by then.
void keep_as_written(ProgramState& state, int base_number, const BaseRecord& record) {
  const auto bytes = record.to_bytes();
  const std::size_t at = static_cast<std::size_t>(base_number - 1) * kRecordSize;
  if (state.as_read.size() < at + kRecordSize) state.as_read.resize(at + kRecordSize, '\0');
  state.as_read.replace(at, kRecordSize, reinterpret_cast<const char*>(bytes.data()), kRecordSize);
}

// The shown base saved into the file at the path, asking first where that is due; throws where
// a step of it fails.
void write_shown_base(ProgramState& state, const InputTiming& timing) {
  // Saving without a backup, as asked, gives up the backup for the run. What the file holds is
  // looked at all the same: it may have changed since the question.
  if (again(state, SaveQuestion::kWithoutBackup, timing)) state.backup_due = false;
  if (!state.options.no_ask) {
    if (const auto question = file_question(state); question && !again(state, *question, timing)) {
      ask(state, *question);
      return;
    }
  }
  // Into the savegame's file as it is now: writing into one that was replaced or deleted helps nobody.
  const PathState path = state.file->path_state();
  if (path == PathState::kReplaced) state.file->reopen();

  std::string saved_with;
  if (!backed_up(state, saved_with)) return;
  if (path == PathState::kGone) {
    // Every base of the file written anew, not the shown one alone among empty slots.
    const RecordChange shown{.base_number = state.base_number, .read = {}, .written = state.base};
    state.file->write_anew(state.as_read, std::span(&shown, 1));
  } else {
    state.file->write(state.base_number, state.base);
  }
  keep_as_written(state, state.base_number, state.base);
  state.stored.saved(state.base, std::time(nullptr));
  // A held SAVE's repeats keep what the save they repeat made besides.
  if (timing.new_press || !saved_with.empty()) state.saved_with = std::move(saved_with);
}

// A failed save's words for the status line: the file by its name alone, and what became of the
// record only where it was left partly written, so that "changed, not saved" fits beside them.
std::string failure_words(const RuntimeError& error, const BaseFile& file) {
  std::string words = error.detail().empty() ? std::string(message(error.code())) : error.detail();
  if (const std::size_t at = words.find(file.name()); at != std::string::npos) {
    words.replace(at, file.name().size(), file_name_of(file.path()));
  }
  if (words.ends_with(" not saved)")) words.erase(words.rfind(" (base "));
  return words;
}

}  // namespace

void keep_file_as_read(ProgramState& state) {
  // Kept with --no-backup too: a file deleted meanwhile is written anew from it.
  state.as_read = state.file->read_all();
  // An empty file (or one the open made) has nothing to keep, and an older BASE.BAK may have.
  state.backup_due = !state.options.no_backup && !state.as_read.empty();
}

void save_base(ProgramState& state, const InputTiming& timing) {
  try {
    write_shown_base(state, timing);
  } catch (const WrittenMeanwhile& error) {
    // The record holds the other program's bytes: SAVE again writes over them, as over any record
    // changed, and a held SAVE under --no-ask does so at its next repeat.
    if (!state.options.no_ask) {
      ask(state, SaveQuestion::kOverChanged);
      return;
    }
    state.note = failure_words(error, *state.file);
    state.note_warns = true;
  } catch (const RuntimeError& error) {
    // A failed save costs the save alone: the base stays changed, to be saved again, exported or left.
    state.note = failure_words(error, *state.file);
    state.note_warns = true;
  }
}

void save_bases(ProgramState& state, const InputTiming& timing) {
  std::vector<RecordChange> changes;
  for (const int base : changed_bases(state)) {
    if (base == state.base_number) {
      changes.push_back({.base_number = base, .read = state.stored.record(), .written = state.base});
    } else {
      const ProgramState::OtherBase& other = state.other_bases.at(base);
      changes.push_back({.base_number = base, .read = other.read, .written = other.shown});
    }
  }
  if (changes.empty()) {
    state.note = "no base changed: nothing to save";
    return;
  }
  if (again(state, SaveQuestion::kWithoutBackup, timing)) state.backup_due = false;
  try {
    std::string saved_with;
    if (!backed_up(state, saved_with)) return;
    // One write of the whole file, so that a move is never found half saved. It writes nothing where
    // the path names another file, or a record there is not what was read.
    if (state.file->path_state() == PathState::kGone) {
      state.file->write_anew(state.as_read, changes);
    } else {
      state.file->write_records(changes);
    }
    const std::time_t now = std::time(nullptr);
    std::string saved = changes.size() == 1 ? "saved base " : "saved bases ";
    for (std::size_t i = 0; i < changes.size(); ++i) {
      const RecordChange& change = changes[i];
      keep_as_written(state, change.base_number, change.written);
      if (change.base_number == state.base_number) {
        state.stored.saved(state.base, now);
      } else {
        state.other_bases.at(change.base_number).read = change.written;
      }
      saved += (i > 0 ? ", " : "") + std::to_string(change.base_number);
    }
    state.note = saved + " " + clock_text(now) + (saved_with.empty() ? "" : ", " + saved_with);
  } catch (const RuntimeError& error) {
    // Nothing was written: every change stays, to be saved again.
    state.note = failure_words(error, *state.file);
    state.note_warns = true;
  }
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

}  // namespace kistwart
