#pragma once
// One base as the savegame's base file holds it: 292 bytes, its name, the part the editor carries
// unchanged (the facilities), the 96 item counts and a tail.

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

namespace kistwart {

inline constexpr std::size_t kRecordSize = 292;
inline constexpr int kBaseCount = 8;  // records in the file, bases 1 to 8

// The counts the editor sets and keeps: a count read outside them is clamped once drawn.
inline constexpr int kSmallestCount = 0;
inline constexpr int kLargestCount = 255;

// A count kept within kSmallestCount..kLargestCount.
constexpr std::int16_t clamped_count(int count) {
  return static_cast<std::int16_t>(std::clamp(count, kSmallestCount, kLargestCount));
}

// Multi-byte numbers are little-endian in the file.
struct BaseRecord {
  std::array<std::uint8_t, 16> name{};        // a first byte of zero: no base in this slot
  std::array<std::uint8_t, 80> facilities{};  // the base's buildings: carried through unchanged
  std::array<std::int16_t, 96> counts{};      // item counts, indexed like the item catalogue
  std::array<std::uint8_t, 4> tail{};         // not ours: carried through unchanged

  bool empty_slot() const { return name[0] == 0; }
  static BaseRecord from_bytes(std::span<const std::uint8_t, kRecordSize> bytes);
  std::array<std::uint8_t, kRecordSize> to_bytes() const;
};

// The fields, in the file's order, fill the record exactly: a field added, grown or shrunk
// without the others fails here, not as bytes read past the record.
namespace record_layout {
inline constexpr std::size_t kNameAt = 0;
inline constexpr std::size_t kFacilitiesAt = kNameAt + sizeof(BaseRecord::name);
inline constexpr std::size_t kCountsAt = kFacilitiesAt + sizeof(BaseRecord::facilities);
inline constexpr std::size_t kTailAt = kCountsAt + sizeof(BaseRecord::counts);
inline constexpr std::size_t kEnd = kTailAt + sizeof(BaseRecord::tail);
}  // namespace record_layout
static_assert(record_layout::kCountsAt == 96 && record_layout::kTailAt == 288);
static_assert(record_layout::kEnd == kRecordSize, "the fields must fill the record's 292 bytes");
// Nothing but these four fields: a fifth one changes the struct's size.
static_assert(sizeof(BaseRecord) == kRecordSize, "a field of BaseRecord that the file does not hold");

}  // namespace kistwart
