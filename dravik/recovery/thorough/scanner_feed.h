#pragma once
// The one place the thorough pass meets the read path: blocks read ahead
// by the BlockReader, handed to the scanner at their disk offsets. A block
// that does not arrive whole is read again sector by sector, so a bad
// sector costs the scanner that sector and not its block.

#include <cstdint>

#include "dravik/recovery/block_reader.h"
#include "dravik/recovery/thorough/thorough_scanner.h"

namespace orlamo::thorough {

class ScannerFeed {
 public:
  ScannerFeed(const DriveHandleTable &handles, const DriveDescriptor &base, MessagePump &pump)
      : handles_(handles), base_(base), pump_(pump), reader_(handles, base, pump) {}

  struct Fed {
    bool whole = false;        // every sector asked for arrived
    std::uint32_t arrived = 0;  // sectors handed to the scanner
  };

  // Reads `sectors` (at most a block) from `relativeSectors` on and feeds
  // what arrived to `scanner`.
  Fed Feed(std::uint32_t relativeSectors, std::uint32_t sectors, ThoroughScanner &scanner);

 private:
  std::uint64_t DiskOffset(std::uint32_t relativeSectors) const {
    return (std::uint64_t{base_.ntRelativeSectors} + relativeSectors) * kSectorSize;
  }

  const DriveHandleTable &handles_;
  DriveDescriptor base_;
  MessagePump &pump_;
  BlockReader reader_;
  std::uint8_t sector_[kSectorSize];
};

}  // namespace orlamo::thorough
