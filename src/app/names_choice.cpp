/*
 * Fills the run's catalogues at start and later switches which one supplies the item names. The
 * names file is read only when the options choose it; otherwise its slot stays empty, and that is
 * what makes the switching pass over it. A names file that fails to load ends in a UsageError
 * worded for the user.
 */
#include "app/names_choice.h"

#include "app/program_state.h"
#include "platform/platform.h"
#include "savegame/names_file.h"
#include "savegame/whole_file.h"

namespace kistwart {

Catalogues load_catalogues(const Options& options, DataStream& stream) {
  Catalogues catalogues;
  load_item_catalogue(stream, catalogues.german);
  if (options.names != Catalogue::kNamesFile) return catalogues;
  const std::string path = in_directory(options, options.names_file);
  try {
    catalogues.names_file = read_names_file(read_whole_file(path));
  } catch (const RuntimeError& error) {
    // This detail stands alone as the reason, while a LineError gives just a line number and a
    // reason, so the path is added there.
    throw UsageError("kistwart: " + without_controls(error.detail()));
  } catch (const LineError& error) {
    throw UsageError("kistwart: " + without_controls(path) + ": line " + std::to_string(error.line()) + ": " +
                     error.why());
  }
  return catalogues;
}

void show_catalogue(ProgramState& state, Catalogue catalogue) {
  // Both fields must change together: this one decides which catalogue comes next, the other
  // supplies the names shown.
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
