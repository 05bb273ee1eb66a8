#include "app/invocation/catalogues_loaded.h"

#include "platform/error.h"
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
    // "--names fr" looks for a file fr: say which names are there without one.
    const bool missing = error.code() == ErrorCode::kFileNotFound || error.code() == ErrorCode::kPathNotFound;
    throw UsageError("kistwart: " + without_controls(error.detail()) +
                     (missing ? " (--names takes de or en for the built-in names, or a names file)" : ""));
  } catch (const LineError& error) {
    throw UsageError("kistwart: " + without_controls(path) + ": line " + std::to_string(error.line()) + ": " +
                     error.why());
  }
  return catalogues;
}

}  // namespace kistwart
