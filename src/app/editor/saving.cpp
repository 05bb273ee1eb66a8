#include "app/editor/saving.h"

#include <ctime>
#include <optional>
#include <string>
#include <utility>

#include "app/editor/ask_once.h"
#include "savegame/backup.h"
#include "savegame/whole_file.h"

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

}  // namespace

void keep_file_as_read(ProgramState& state) {
  if (state.options.no_backup) return;
  state.as_read = read_whole_file(state.file->path());
  // An empty file (or one the open made) has nothing to keep, and an older BASE.BAK may have.
  state.backup_due = !state.as_read.empty();
}

void save_base(ProgramState& state, const InputTiming& timing) {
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
  // A held SAVE's repeats keep what the save they repeat made besides.
  if (timing.new_press || !saved_with.empty()) state.saved_with = std::move(saved_with);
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
