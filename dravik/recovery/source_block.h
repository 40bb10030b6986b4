#pragma once
// One 100-sector block of a pass as the disk gave it.

#include <bitset>
#include <cstddef>
#include <cstdint>

#include "dravik/disk/drive_descriptor.h"

namespace orlamo {

// The passes read and classify the disk in blocks of this many sectors.
constexpr std::uint32_t kBlockSectors = 100;
constexpr std::size_t kBlockBytes = std::size_t{kBlockSectors} * kSectorSize;

struct SourceBlock {
  std::uint64_t sector = 0;  // absolute number of the block's first sector
  // kBlockBytes: what arrived, zeros after it; the first sector is 0xE5
  // when a failed block could not get it even alone.
  const std::uint8_t *bytes = nullptr;
  std::size_t delivered = 0;  // bytes that arrived
  bool readFailed = false;    // the device reported an error inside the block
  int error = 0;              // its errno
  // Sectors after the delivered ones that arrived when read one by one
  // (only where the reader was asked to: see FailedBlockReading).
  std::bitset<kBlockSectors> rescued;

  bool Whole() const { return delivered == kBlockBytes; }
  // A block cut short by the end of the device, not by an error.
  bool Short() const { return !Whole() && !readFailed; }
  // Sectors that hold delivered bytes; a partial last sector counts.
  std::uint32_t SectorsDelivered() const {
    return static_cast<std::uint32_t>((delivered + kSectorSize - 1) / kSectorSize);
  }
};

}  // namespace orlamo
