#include "app/editor/status.h"

#include "app/editor/ask_once.h"
#include "app/editor/counts.h"

namespace kistwart {
namespace {

StatusLine question_line(const ProgramState& state) {
  if (const auto* leave = std::get_if<Leave>(&*state.asked))
    return question_status(state.base_number, leave_words(*leave));
  if (const auto* drop = std::get_if<OverviewDrop>(&*state.asked)) {
    const std::vector<int> bases = changed_bases(state, drop->kept);
    return drop_question_status(bases, drop->words);
  }
  switch (std::get<SaveQuestion>(*state.asked)) {
    case SaveQuestion::kOverChanged: return changed_file_status(state.file->name(), state.base_number);
    case SaveQuestion::kAnew: return deleted_file_status(state.file->name());
    case SaveQuestion::kWithoutBackup: return no_backup_status(state.backup_failure);
  }
  return {};
}

}  // namespace

StatusLine status_of(const ProgramState& state) {
  if (state.asked) return question_line(state);
  StatusLine line = stores_status(state.file->name(), state.base_number, state.base, state.stored, state.note,
                                  state.saved_with);
  line.warning = state.note_warns;
  return line;
}

std::optional<QuestionWords> standing_question(const ProgramState& state) {
  if (!state.asked) return std::nullopt;
  if (const auto* leave = std::get_if<Leave>(&*state.asked))
    return QuestionWords{"base " + std::to_string(state.base_number) + " changed",
                         std::string(leave_words(*leave)) + " again drops it"};
  const StatusLine line = question_line(state);
  constexpr std::string_view kJoint = ": ";
  const std::size_t key = line.said.size() - line.kept.size();
  return QuestionWords{line.said.substr(0, key), line.kept.substr(kJoint.size())};
}

}  // namespace kistwart
