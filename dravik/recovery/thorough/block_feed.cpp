#include "dravik/recovery/thorough/block_feed.h"

#include <algorithm>

namespace orlamo::thorough {

void FeedBlock(const SourceBlock &block, std::uint64_t endSector, const ArrivedPiece &piece) {
  // Only whole sectors that arrived, and none past the range's end.
  std::uint64_t inRange = kBlockSectors;
  if (endSector > block.sector) inRange = std::min<std::uint64_t>(inRange, endSector - block.sector);
  const std::uint64_t sectors = std::min<std::uint64_t>(block.delivered / kSectorSize, inRange);
  if (sectors > 0) piece(block.sector * kSectorSize, block.bytes, sectors * kSectorSize);
  // Sectors read one by one after a failure, fed as runs of neighbours.
  for (std::uint64_t s = sectors; s < inRange;) {
    if (!block.rescued.test(s)) {
      ++s;
      continue;
    }
    std::uint64_t stop = s + 1;
    while (stop < inRange && block.rescued.test(stop)) ++stop;
    piece((block.sector + s) * kSectorSize, block.bytes + s * kSectorSize, (stop - s) * kSectorSize);
    s = stop;
  }
}

}  // namespace orlamo::thorough
