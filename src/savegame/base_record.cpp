#include "savegame/base_record.h"

namespace kistwart {
namespace {

std::uint16_t little_endian(std::uint8_t low, std::uint8_t high) {
  return static_cast<std::uint16_t>(low | (high << 8));
}

}  // namespace

BaseRecord BaseRecord::from_bytes(std::span<const std::uint8_t, kRecordSize> bytes) {
  BaseRecord record;
  auto at = bytes.begin();
  auto take = [&at](auto& field) {
    std::copy_n(at, field.size(), field.begin());
    at += static_cast<std::ptrdiff_t>(field.size());
  };
  take(record.name);
  take(record.facilities);
  for (auto& count : record.counts) {
    count = static_cast<std::int16_t>(little_endian(at[0], at[1]));
    at += 2;
  }
  take(record.tail);
  return record;
}

std::array<std::uint8_t, kRecordSize> BaseRecord::to_bytes() const {
  std::array<std::uint8_t, kRecordSize> bytes{};
  auto at = std::copy(name.begin(), name.end(), bytes.begin());
  at = std::copy(facilities.begin(), facilities.end(), at);
  for (std::int16_t count : counts) {
    auto value = static_cast<std::uint16_t>(count);
    *at++ = static_cast<std::uint8_t>(value & 0xFF);
    *at++ = static_cast<std::uint8_t>(value >> 8);
  }
  std::copy(tail.begin(), tail.end(), at);
  return bytes;
}

}  // namespace kistwart
