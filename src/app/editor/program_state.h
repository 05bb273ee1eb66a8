#pragma once
// The program's state for the whole run, one value passed by reference, so a test can build any.

#include <chrono>
#include <map>
#include <optional>
#include <string>
#include <variant>

#include "app/editor/change_history.h"
#include "app/invocation/options.h"
#include "platform/input/mouse_services.h"
#include "platform/platform.h"
#include "savegame/base_file.h"
#include "savegame/catalogues.h"
#include "savegame/data_stream.h"
#include "savegame/item_catalogue.h"
#include "savegame/stored_base.h"
#include "screen/stores_layout.h"

namespace kistwart {

// The steps to another base and the leaves that drop the shown base's changes; kJump goes from
// the overview to another base.
enum class Leave { kPrevBase, kNextBase, kQuit, kEscape, kJump };

// What a SAVE Base asks before it writes: over a record another program changed, into a file made
// anew where the old one was deleted, or without the backup that could not be made.
enum class SaveQuestion { kOverChanged, kAnew, kWithoutBackup };

// Leaving the overview, or jumping from it, drops the changes of every base but `kept`, which it
// shows: the close by any of its keys is one action, a jump another. `words` name what asked.
struct OverviewDrop {
  int kept = 1;
  bool jump = false;
  std::string words;
  friend bool operator==(const OverviewDrop& a, const OverviewDrop& b) { return a.kept == b.kept && a.jump == b.jump; }
};

// What the status line asks to do again.
using Question = std::variant<Leave, SaveQuestion, OverviewDrop>;

struct ProgramState {
  // `data` is the program's embedded data stream, read from its start.
  ProgramState(Platform& on, std::span<const std::string_view> data)
      : platform(on), stream(data) {}

  Platform& platform;
  Options options;                   // as KISTWART and the command line gave them
  std::string game_directory = ".";  // where GAME_<n> is looked for
  // Read in double precision and kept in single, so that a number finer than single precision
  // reads as the whole number it rounds to ("3.00000001" is 3) and "1E50" overflows.
  float savegame = 0;
  int base_number = 1;               // the base held in `base` (1-8)
  int first_shown = 0;               // index of the first item shown (0 or 8)
  int item_under_pointer = 0;        // may exceed 95 and is never below 0, also off the list
  BaseRecord base;                   // the base being edited
  ItemNames item_names;              // display names of the items: the shown catalogue's
  Catalogues catalogues;             // every catalogue of names the run can show
  Catalogue shown_catalogue = Catalogue::kGerman;  // whose names item_names holds
  DataStream stream;                 // the embedded data stream and its read position
  Pointer pointer;                   // as the last poll left it
  std::optional<BaseFile> file;      // the savegame's base file while it is open
  StoredBase stored;                 // what the file holds of `base`, as last read or saved
  int mark = 0;                      // the marked item, where keys act: under the pointer on the list
  std::string typed;                 // digits typed for the marked count, not set yet
  std::size_t presses_taken = 0;     // left and right presses the loop has seen, to tell repeats
  layout::Cell press_cell{};         // where the button held was pressed: it repeats only there
  bool press_left = true;            // whether that was the left button (the arrows take only it)
  std::optional<TextConsole::Cells> under_overlay;  // what an overlay covers while it is shown
  ChangeHistory history;             // the unsaved changes since the shown base was read, to undo
  // While the overview is open, the other bases, each as it shows it and as the file held it when
  // read or last saved; outside it only the shown base holds unsaved changes.
  struct OtherBase {
    BaseRecord shown;
    BaseRecord read;
  };
  std::map<int, OtherBase> other_bases;
  std::optional<Question> asked;     // what the status line asks to do again
  std::chrono::steady_clock::time_point asked_at{};  // since when it stands
  bool asked_now = false;            // the action being carried out asked, or kept the question
  std::string note;                  // what the last action tells on the status line
  bool note_warns = false;           // the note tells of a failure: in the warning colours
  std::string as_read;               // the base file's bytes as start-up read them, for the backup;
                                     // with each base saved since, for a deleted file written anew
  bool backup_due = false;           // the run's first write is still to come, and a backup before it
  std::string backup_failure;        // why the backup could not be made, while SAVE asks again
  std::string saved_with;            // what the save shown made besides: "backup BASE.BAK"
};

}  // namespace kistwart
