#pragma once
// What the file holds of the base on the screen: its bytes as last read or saved, and when it was
// saved.

#include <array>
#include <cstdint>
#include <ctime>
#include <optional>

#include "savegame/base_file.h"

namespace kistwart {

// The bytes the file holds of the base on the screen, as last read or saved: any other bytes in
// the record shown, a count drawn clamped included, are a change that SAVE Base would write.
class StoredBase {
 public:
  void read(const BaseRecord& record) {
    bytes_ = record.to_bytes();
    saved_at_.reset();
  }
  // After SAVE Base, at `when`.
  void saved(const BaseRecord& record, std::time_t when) {
    bytes_ = record.to_bytes();
    saved_at_ = when;
  }
  bool differs(const BaseRecord& record) const { return record.to_bytes() != bytes_; }
  // The record the file holds, as last read or saved.
  BaseRecord record() const { return BaseRecord::from_bytes(bytes_); }
  // When the base on the screen was saved, if it was since it was read.
  std::optional<std::time_t> saved_at() const { return saved_at_; }

 private:
  std::array<std::uint8_t, kRecordSize> bytes_{};
  std::optional<std::time_t> saved_at_;
};

}  // namespace kistwart
