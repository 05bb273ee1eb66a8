// A CSV import as a player's spreadsheet might save it, against a savegame of two bases: whatever
// the bytes, the plan is changes or errors, never both, and never a change the file cannot take.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "app/commands/csv.h"
#include "app/commands/stores_table.h"
#include "savegame/data_stream.h"

namespace {

using namespace kistwart;

Bases sample_bases() {
  Bases bases{};
  for (const std::size_t slot : {std::size_t{0}, std::size_t{2}}) {
    bases[slot].name = {'R', 'h', 'e', 'i', 'n', ';', ' ', '"', 'M', '"', 0};
    for (std::size_t i = 0; i < bases[slot].counts.size(); ++i) bases[slot].counts[i] = static_cast<std::int16_t>(i * 3);
  }
  bases[2].counts[7] = 300;  // past what an import may write, yet it may stand
  return bases;
}

Catalogues program_catalogues() {
  Catalogues catalogues;
  DataStream stream(item_entries());
  load_item_catalogue(stream, catalogues.german);
  return catalogues;
}

const Bases kBases = sample_bases();
const Catalogues kCatalogues = program_catalogues();

}  // namespace

// The bytes as they are, without a terminating zero, so reading past the text shows.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  // What the text was decoded to is UTF-8 through and through.
  if (decode_text(decode_text(bytes).text).encoding != TextEncoding::kUtf8) __builtin_trap();
  const ImportPlan plan = plan_import(bytes, kBases, kCatalogues);
  if (!plan.errors.empty() && !plan.changes.empty()) __builtin_trap();
  for (const ImportChange& change : plan.changes) {
    const BaseRecord& base = kBases[static_cast<std::size_t>(change.base - 1)];
    if (base.empty_slot() || change.to < 0 || change.to > 255 || change.from == change.to ||
        base.counts[static_cast<std::size_t>(change.item)] != change.from) {
      __builtin_trap();
    }
  }
  return 0;
}
