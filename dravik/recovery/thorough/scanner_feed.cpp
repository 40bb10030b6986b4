#include "dravik/recovery/thorough/scanner_feed.h"

#include <algorithm>

namespace orlamo::thorough {

ScannerFeed::Fed ScannerFeed::Next(ParallelScanner &scanner) {
  const PipelineBlock *block = pipeline_.Next();
  if (block == nullptr) return {true, false, 0, 0};
  const SourceBlock &source = block->source;
  // Only whole sectors that arrived, and none past the range's end.
  std::uint64_t inRange = kBlockSectors;
  if (end_ > source.sector) inRange = std::min<std::uint64_t>(inRange, end_ - source.sector);
  const std::uint64_t sectors = std::min<std::uint64_t>(source.delivered / kSectorSize, inRange);
  if (sectors > 0) scanner.Feed(source.sector * kSectorSize, source.bytes, sectors * kSectorSize);
  // Sectors read one by one after a failure, fed as runs of neighbours.
  for (std::uint64_t s = sectors; s < inRange;) {
    if (!source.rescued.test(s)) {
      ++s;
      continue;
    }
    std::uint64_t stop = s + 1;
    while (stop < inRange && source.rescued.test(stop)) ++stop;
    scanner.Feed((source.sector + s) * kSectorSize, source.bytes + s * kSectorSize, (stop - s) * kSectorSize);
    s = stop;
  }
  return {false, source.readFailed, source.sector, static_cast<std::uint32_t>(sectors)};
}

}  // namespace orlamo::thorough
