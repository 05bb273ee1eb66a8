#include "savegame/catalogues.h"

namespace kistwart {
namespace {

// The game's English edition, slot for slot as the German entries of the data stream.
constexpr std::string_view kEnglishNames[kItemCount] = {
    "Stingray Launcher",
    "Avalanche Launcher",
    "Cannon",
    "Fusion Ball Launcher",
    "Laser Cannon",
    "Plasma Beam",
    "Stingray Missiles",
    "Avalanche Missiles",
    "Cannon Rounds(x50)",
    "Fusion Ball",
    "Tank/Cannon",
    "Tank/Rocket Launcher",
    "Tank/Laser Cannon",
    "Hovertank/Plasma",
    "Hovertank/Launcher",
    "Pistol",
    "Pistol Clip",
    "Rifle",
    "Rifle Clip",
    "Heavy Cannon",
    "HC-AP Ammo",
    "HC-HE Ammo",
    "HC-I Ammo",
    "Auto-Cannon",
    "AC-AP Ammo",
    "AC-HE Ammo",
    "AC-I Ammo",
    "Rocket Launcher",
    "Small Rocket",
    "Large Rocket",
    "Incendiary Rocket",
    "Laser Pistol",
    "Laser Rifle",
    "Heavy Laser",
    "Grenade",
    "Smoke Grenade",
    "Proximity Grenade",
    "High Explosive",
    "Motion Scanner",
    "Medi-Kit",
    "Psi-Amp",
    "Stun Rod",
    "Electro-flare",
    "UNKNOWN.",
    "UNKNOWN.",
    "UNKNOWN",
    "UNKNOWN",
    "UNKNOWN",
    "UNKNOWN",
    "Heavy Plasma",
    "Heavy Plasma Clip",
    "Plasma Rifle",
    "Plasma Rifle Clip",
    "Plasma Pistol",
    "Plasma Pistol Clip",
    "Blaster Launcher",
    "Blaster Bomb",
    "Small Launcher",
    "Stun Bomb",
    "Alien Grenade",
    "Elerium-115",
    "Mind Probe",
    "UNKNOWN",
    "UNKNOWN",
    "UNKNOWN",
    "Sectoid Corpse",
    "Snakeman Corpse",
    "Ethereal Corpse",
    "Muton Corpse",
    "Floater Corpse",
    "Celatid Corpse",
    "Silacoid Corpse",
    "Chryssalid Corpse",
    "Reaper Corpse",
    "Sectopod Corpse",
    "Cyberdisc Corpse",
    "UNKNOWN",
    "UNKNOWN",
    "UNKNOWN",
    "UNKNOWN",
    "UFO Power Source",
    "UFO Navigation",
    "UFO Construction",
    "Alien Food",
    "Alien Reproduction",
    "Alien Entertainment",
    "Alien Surgery",
    "Examination Room",
    "Alien Alloys",
    "Alien Habitat",
    "Personal Armour",
    "Power Suit",
    "Flying Suit",
    "HWP Cannon Shells",
    "HWP Rockets",
    "HWP Fusion Bomb",
};

}  // namespace

// The reference points into this object, so it must not be kept longer than the object.
const ItemNames& Catalogues::operator[](Catalogue catalogue) const {
  switch (catalogue) {
    case Catalogue::kGerman: return german;
    case Catalogue::kEnglish: return english;
    case Catalogue::kNamesFile: return names_file ? *names_file : german;
  }
  // Reached only by a value outside the enumeration.
  return german;
}

ItemNames Catalogues::english_item_names() {
  ItemNames names;
  for (std::size_t i = 0; i < kItemCount; ++i) names[i] = display_name(kEnglishNames[i]);
  return names;
}

// Characters are counted as bytes, which holds for CP437 but not for UTF-8, where an umlaut takes
// two. Pistol, 6 long, gets 21 underscores; a name of 30 loses its last 3.
std::string display_name(std::string_view name) {
  std::string shown(name.substr(0, kNameWidth));
  shown.resize(kNameWidth, '_');
  return shown;
}

// The result is a view into the given text, which must outlive it. An underscore that ends the
// name itself goes too, and a name of nothing but underscores comes back empty.
std::string_view without_padding(std::string_view name) {
  const std::size_t end = name.find_last_not_of('_');
  return end == std::string_view::npos ? std::string_view{} : name.substr(0, end + 1);
}

std::string item_label(std::string_view display_name, int item) {
  std::string name(display_name.substr(0, display_name.find_last_not_of("_ ") + 1));
  if (name == "UNKNOWN" || name == "UNKNOWN.") return "UNKNOWN (item " + std::to_string(item) + ")";
  return name;
}

}  // namespace kistwart
