#include "app/editor/item_names_shown.h"

#include "app/editor/program_state.h"
#include "platform/error.h"

namespace kistwart {

void show_catalogue(ProgramState& state, Catalogue catalogue) {
  state.shown_catalogue = catalogue;
  state.item_names = state.catalogues[catalogue];
}

void show_next_catalogue(ProgramState& state) {
  Catalogue next = Catalogue::kGerman;
  switch (state.shown_catalogue) {
    case Catalogue::kGerman: next = Catalogue::kEnglish; break;
    case Catalogue::kEnglish: next = state.catalogues.names_file ? Catalogue::kNamesFile : Catalogue::kGerman; break;
    case Catalogue::kNamesFile: next = Catalogue::kGerman; break;
  }
  show_catalogue(state, next);
  // The file as the user named it: that is how they know it.
  const std::string whose = next == Catalogue::kGerman    ? "German"
                            : next == Catalogue::kEnglish ? "English"
                                                          : without_controls(state.options.names_file);
  state.note = "item names: " + whose;
}

}  // namespace kistwart
