#include "savegame/catalogues.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "savegame/data_stream.h"

namespace kistwart {
namespace {

// The game's English edition, slot by slot, as its own screens name the items.
constexpr std::string_view kEnglish[kItemCount] = {
    "Stingray Launcher", "Avalanche Launcher", "Cannon", "Fusion Ball Launcher", "Laser Cannon",
    "Plasma Beam", "Stingray Missiles", "Avalanche Missiles", "Cannon Rounds(x50)", "Fusion Ball",
    "Tank/Cannon", "Tank/Rocket Launcher", "Tank/Laser Cannon", "Hovertank/Plasma", "Hovertank/Launcher",
    "Pistol", "Pistol Clip", "Rifle", "Rifle Clip", "Heavy Cannon",
    "HC-AP Ammo", "HC-HE Ammo", "HC-I Ammo", "Auto-Cannon", "AC-AP Ammo",
    "AC-HE Ammo", "AC-I Ammo", "Rocket Launcher", "Small Rocket", "Large Rocket",
    "Incendiary Rocket", "Laser Pistol", "Laser Rifle", "Heavy Laser", "Grenade",
    "Smoke Grenade", "Proximity Grenade", "High Explosive", "Motion Scanner", "Medi-Kit",
    "Psi-Amp", "Stun Rod", "Electro-flare", "UNKNOWN.", "UNKNOWN.",
    "UNKNOWN", "UNKNOWN", "UNKNOWN", "UNKNOWN", "Heavy Plasma",
    "Heavy Plasma Clip", "Plasma Rifle", "Plasma Rifle Clip", "Plasma Pistol", "Plasma Pistol Clip",
    "Blaster Launcher", "Blaster Bomb", "Small Launcher", "Stun Bomb", "Alien Grenade",
    "Elerium-115", "Mind Probe", "UNKNOWN", "UNKNOWN", "UNKNOWN",
    "Sectoid Corpse", "Snakeman Corpse", "Ethereal Corpse", "Muton Corpse", "Floater Corpse",
    "Celatid Corpse", "Silacoid Corpse", "Chryssalid Corpse", "Reaper Corpse", "Sectopod Corpse",
    "Cyberdisc Corpse", "UNKNOWN", "UNKNOWN", "UNKNOWN", "UNKNOWN",
    "UFO Power Source", "UFO Navigation", "UFO Construction", "Alien Food", "Alien Reproduction",
    "Alien Entertainment", "Alien Surgery", "Examination Room", "Alien Alloys", "Alien Habitat",
    "Personal Armour", "Power Suit", "Flying Suit", "HWP Cannon Shells", "HWP Rockets",
    "HWP Fusion Bomb",
};

TEST(Catalogues, EnglishNamesStandInTheGermanSlots) {
  const ItemNames english = Catalogues::english_item_names();
  for (std::size_t i = 0; i < kItemCount; ++i) {
    EXPECT_EQ(english[i], std::string(kEnglish[i]) + std::string(kNameWidth - kEnglish[i].size(), '_')) << "slot " << i;
  }
  for (std::size_t i = kItemCount; i < english.size(); ++i) EXPECT_EQ(english[i], "") << "slot " << i;
}

TEST(Catalogues, BothCataloguesFillEverySlotTo27WithUnderscoresOnly) {
  Catalogues catalogues;
  DataStream stream(item_entries());
  load_item_catalogue(stream, catalogues.german);
  for (Catalogue which : {Catalogue::kGerman, Catalogue::kEnglish}) {
    for (std::size_t i = 0; i < kItemCount; ++i) {
      const std::string& name = catalogues[which][i];
      const std::string_view shown = without_padding(name);
      ASSERT_EQ(name.size(), kNameWidth) << "slot " << i;
      EXPECT_FALSE(shown.empty()) << "slot " << i;
      EXPECT_EQ(name.find_first_not_of('_', shown.size()), std::string::npos) << "slot " << i << ": " << name;
    }
  }
  EXPECT_EQ(catalogues[Catalogue::kGerman][33], "Schwerer Laser_____________");
  EXPECT_EQ(catalogues[Catalogue::kEnglish][33], "Heavy Laser________________");
}

TEST(Catalogues, ANamesFileIsShownOnlyWhereOneWasGiven) {
  Catalogues catalogues;
  catalogues.german[0] = "german";
  EXPECT_EQ(catalogues[Catalogue::kNamesFile][0], "german");
  catalogues.names_file.emplace();
  (*catalogues.names_file)[0] = "file";
  EXPECT_EQ(catalogues[Catalogue::kNamesFile][0], "file");
}

TEST(Catalogues, DisplayNamesAreCutOrFilledTo27) {
  const std::pair<std::string_view, std::string_view> cases[] = {
      {"", "___________________________"},
      {"Rifle", "Rifle______________________"},
      {"exactly twenty-seven chars.", "exactly twenty-seven chars."},
      {"one more than twenty-seven!!", "one more than twenty-seven!"},
  };
  for (auto [name, shown] : cases) EXPECT_EQ(display_name(name), shown) << name;

  const std::pair<std::string_view, std::string_view> bare[] = {
      {"Rifle______________________", "Rifle"}, {"___", ""}, {"a_b_", "a_b"}, {"ab", "ab"}};
  for (auto [name, without] : bare) EXPECT_EQ(without_padding(name), without) << name;
}

}  // namespace
}  // namespace kistwart
