#pragma once
// The bases the overview holds while it is open: every base of the file, the shown one as it is
// on the stores screen, the others as read; its mark, a cell of them; what leaving or a jump
// drops, asking first.

#include <string>
#include <string_view>
#include <vector>

#include "app/editor/action.h"
#include "app/editor/program_state.h"
#include "screen/overview.h"
#include "screen/overview_layout.h"

namespace kistwart {

// The overview while it is open.
struct Overview {
  std::vector<int> bases;  // the base number of each column, left to right
  int first_item = 0;
  overview_layout::Place mark{};  // the marked cell
  std::string typed;  // digits for the marked count, or how many units `<` or `>` moves
};

// What an input in the overview comes to.
enum class Outcome { kStays, kCloses, kJumped };

// The base number of the marked cell's column.
inline int marked_base(const Overview& overview) { return overview.bases[static_cast<std::size_t>(overview.mark.base)]; }

// Each column as it is drawn: the counts held, marked where they differ from the file as read or
// last saved.
std::vector<OverviewColumn> columns_of(ProgramState& state, const Overview& overview);

// Whether leaving the overview, or a jump from it, may drop the changes of every base but `kept`:
// yes where none has any or asking is off, and when the same comes again by a new press; else it
// asks, and does nothing.
bool may_drop_others(ProgramState& state, int kept, bool jump, std::string_view words, const InputTiming& timing);

// To the base and item of the mark: the stores screen shows that base with that item marked. Its
// changes made here go with it; every other base's are dropped, asking first.
Outcome jump(ProgramState& state, const Overview& overview, const InputTiming& timing);

// Every base that is not an empty slot, read from the file at the path, the shown one as it is on
// the screen; the mark on the stores screen's item and base. False where the file cannot be read
// now.
bool open_overview(ProgramState& state, Overview& overview);

// Leaving: the other bases go, and with them their changes in the history; the shown base keeps
// its own.
void close_overview(ProgramState& state);

}  // namespace kistwart
