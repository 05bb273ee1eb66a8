#include "savegame/stores_space.h"

#include <algorithm>

namespace kistwart {
namespace {

// The space one unit of each item takes, in tenths, in the catalogue's order; the slots that
// name no item take none.
constexpr std::array<std::uint8_t, kItemCount> kItemSpace = {
    8,  10, 15, 20, 20, 12, 4,  15,  // Stingray Launcher .. Avalanche Missiles
    0,  6,  60, 60, 60, 60, 60, 1,   // Cannon Rounds(x50), Fusion Ball, the tanks, Pistol
    1,  2,  1,  3,  1,  1,  1,  3,   // Pistol Clip .. Auto-Cannon
    1,  1,  1,  4,  2,  2,  2,  1,   // AC-AP Ammo .. Laser Pistol
    2,  3,  1,  1,  1,  2,  1,  1,   // Laser Rifle .. Medi-Kit
    1,  1,  1,  0,  0,  0,  0,  0,   // Psi-Amp, Stun Rod, Electro-flare, unnamed
    0,  2,  3,  2,  1,  1,  1,  3,   // unnamed, Heavy Plasma .. Blaster Launcher
    2,  2,  1,  1,  1,  1,  0,  0,   // Blaster Bomb .. Mind Probe, unnamed
    0,  4,  4,  4,  4,  4,  4,  4,   // unnamed, Sectoid Corpse .. Silacoid Corpse
    4,  10, 10, 10, 0,  0,  0,  0,   // Chryssalid, Reaper, Sectopod, Cyberdisc Corpse, unnamed
    7,  2,  1,  2,  2,  2,  2,  2,   // UFO Power Source .. Examination Room
    1,  1,  8,  8,  8,  1,  6,  6,   // Alien Alloys .. HWP Fusion Bomb
};

}  // namespace

int used_space(const std::array<std::int16_t, kItemCount>& counts) {
  int used = 0;
  for (std::size_t item = 0; item < counts.size(); ++item) used += std::max<int>(counts[item], 0) * kItemSpace[item];
  return used;
}

int stores_capacity(const BaseRecord& base) {
  using namespace facility_layout;
  int finished = 0;
  for (std::size_t square = 0; square < kSquares; ++square) {
    const std::uint8_t facility = base.facilities[kGridAt - record_layout::kFacilitiesAt + square];
    const std::uint8_t days_left = base.facilities[kDaysLeftAt - record_layout::kFacilitiesAt + square];
    if (facility == kGeneralStores && days_left == 0) ++finished;
  }
  return kSpaceOfGeneralStores * finished;
}

StoresSpace stores_space(const BaseRecord& base) { return {used_space(base.counts), stores_capacity(base)}; }

std::string space_text(StoresSpace space) {
  return std::to_string(space.used / 10) + "." + std::to_string(space.used % 10) + "/" +
         std::to_string(space.capacity / 10);
}

std::string over_capacity_text(StoresSpace space) {
  return "stores over capacity (" + space_text(space) + "): no purchases or transfers into it";
}

}  // namespace kistwart
