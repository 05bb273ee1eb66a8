#include "savegame/item_catalogue.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "platform/error.h"
#include "savegame/data_stream.h"

namespace kistwart {
namespace {

std::string with_underscores(std::string_view name, std::size_t count) {
  return std::string(name) + std::string(count, '_');
}

TEST(ItemCatalogue, ProgramCatalogueGivesDisplayNames) {
  DataStream stream(item_entries());
  ItemNames item_names;
  load_item_catalogue(stream, item_names);

  struct Case {
    std::size_t index;
    std::string expected;  // CP437
  };
  const Case cases[] = {
      // Exactly 30 characters with the prefix, counting each umlaut as one: whole, no "_".
      {36, "Granate mit N\x84herungsz\x81nder"},
      {54, "Plasmapistole -Ladestreifen"},
      {85, "Ausserirdische Unterhaltung"},
      // Longer: cut.
      {50, "Ladestreifen mit schwerem P"},
      {84, "Ausserirdische Fortpflanzun"},
      // Shorter: filled up.
      {0, with_underscores("Stingray Raketenwerfer", 5)},
      {17, with_underscores("Gewehr", 21)},
      {52, with_underscores("Plasmagewehr -Ladestreifen", 1)},
      {43, with_underscores("UNKNOWN.", 19)},
      {44, with_underscores("UNKNOWN.", 19)},
      {45, with_underscores("UNKNOWN", 20)},
      {67, with_underscores("Toter \x8Etherer", 14)},
      {95, with_underscores("SWT -Fusionsbombe", 10)},
  };
  for (const Case& c : cases) EXPECT_EQ(item_names[c.index], c.expected) << "slot " << c.index;

  for (std::size_t i = 0; i < kItemCount; ++i) EXPECT_EQ(item_names[i].size(), 27U) << "slot " << i;
  for (std::size_t i = kItemCount; i < item_names.size(); ++i) EXPECT_EQ(item_names[i], "") << "slot " << i;

  EXPECT_EQ(stream.position(), item_entries().size()) << "the stream stands after \"XXX\"";
}

TEST(ItemCatalogue, SlotsFollowThePlaceInTheStream) {
  // The prefix is never read; an entry of 3 characters or fewer leaves its slot as it was and
  // still takes its index; only the exact "XXX" ends the catalogue.
  constexpr std::string_view kEntries[] = {
      "7  Ab", "", "abc", "XX", "xxx", "XXXX", "12 Name", "99 abcdefghijklmnopqrstuvwxyz!EXTRA",
      "XXX", "after",
  };
  DataStream stream(kEntries);
  ItemNames item_names;
  item_names[2] = "kept";
  load_item_catalogue(stream, item_names);

  const std::string expected[] = {
      with_underscores("Ab", 25), "", "kept", "", "", with_underscores("X", 26),
      with_underscores("Name", 23), "abcdefghijklmnopqrstuvwxyz!", "",
  };
  for (std::size_t i = 0; i < std::size(expected); ++i) {
    EXPECT_EQ(item_names[i], expected[i]) << "slot " << i;
  }
  EXPECT_EQ(stream.read(), "after");
}

TEST(ItemCatalogue, StreamWithoutTerminatorRunsOutOfData) {
  constexpr std::string_view kEntries[] = {"0  Ab", "1  Cd"};
  DataStream stream(kEntries);
  ItemNames item_names;
  try {
    load_item_catalogue(stream, item_names);
    ADD_FAILURE() << "loading ended without the terminator";
  } catch (const RuntimeError& error) {
    EXPECT_EQ(message(error.code()), "Out of DATA");
  }
}

}  // namespace
}  // namespace kistwart
