#include "support/game.h"

#include "savegame/stores_space.h"

namespace kistwart::testing {

BaseRecord sample_base(const std::string& name) {
  BaseRecord base;
  // A name longer than the field is cut off, and a shorter one leaves the remaining bytes as
  // BaseRecord sets them.
  for (std::size_t i = 0; i < name.size() && i < base.name.size(); ++i) {
    base.name[i] = static_cast<std::uint8_t>(name[i]);
  }
  for (std::size_t i = 0; i < base.facilities.size(); ++i) base.facilities[i] = static_cast<std::uint8_t>(0x80 + i);
  // The counts repeat after 49, so item 56 gets 6.
  for (std::size_t i = 0; i < base.counts.size(); ++i) base.counts[i] = static_cast<std::int16_t>(i % 50);
  base.tail = {0xDE, 0xAD, 0xBE, 0xEF};
  return base;
}

void set_general_stores(BaseRecord& base, int finished, int building) {
  using namespace facility_layout;
  const auto square = [&base](std::size_t at) -> std::uint8_t& { return base.facilities[at - record_layout::kFacilitiesAt]; };
  for (std::size_t at = 0; at < kSquares; ++at) {
    const bool stores = static_cast<int>(at) < finished + building;
    square(kGridAt + at) = stores ? kGeneralStores : kEmptySquare;
    square(kDaysLeftAt + at) = stores && static_cast<int>(at) >= finished ? 10 : 0;
  }
}

std::vector<std::uint8_t> file_bytes(const std::vector<BaseRecord>& bases) {
  std::vector<std::uint8_t> bytes;
  for (const BaseRecord& base : bases) {
    auto record = base.to_bytes();
    bytes.insert(bytes.end(), record.begin(), record.end());
  }
  return bytes;
}

std::string write_game(const TempDir& directory, int savegame, const std::vector<BaseRecord>& bases) {
  std::string game = directory / ("GAME_" + std::to_string(savegame));
  make_directory(game);
  std::string path = game + "/BASE.DAT";
  write_file(path, file_bytes(bases));
  return path;
}

std::vector<BaseRecord> eight_bases(const std::string& prefix) {
  std::vector<BaseRecord> bases;
  // The counter is a character, so adding it to the prefix appends the digit: "Base " gives "Base
  // 1" to "Base 8".
  for (char n = '1'; n <= '8'; ++n) bases.push_back(sample_base(prefix + n));
  return bases;
}

}  // namespace kistwart::testing
