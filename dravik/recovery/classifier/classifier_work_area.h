#pragma once
// The classifier's 512-byte copy of a sector, framed by zero bytes so that
// the look-behind at -1 and look-ahead past the end read as zero without a
// bounds check at every step.

#include <array>
#include <cstdint>
#include <cstring>

#include "dravik/recovery/classifier/classifier_bytes.h"

namespace orlamo::classifier {

class WorkArea {
 public:
  // Look-ahead reaches up to position 517; 16 bytes on either side also
  // keep the sector itself 16-byte aligned for vector loads.
  static constexpr int kLead = 16;
  static constexpr int kTrail = 16;

  void Load(const std::uint8_t *sector) { std::memcpy(Data(), sector, kSectorSize); }

  std::uint8_t *Data() { return bytes_.data() + kLead; }
  const std::uint8_t *Data() const { return bytes_.data() + kLead; }

  // Byte at position i, for -kLead <= i < kSectorSize + kTrail.
  std::uint8_t At(int i) const { return bytes_[static_cast<std::size_t>(i + kLead)]; }

 private:
  alignas(16) std::array<std::uint8_t, kLead + kSectorSize + kTrail> bytes_{};
};

}  // namespace orlamo::classifier
