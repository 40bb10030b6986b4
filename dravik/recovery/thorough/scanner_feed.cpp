#include "dravik/recovery/thorough/scanner_feed.h"

#include <algorithm>

namespace orlamo::thorough {

ScannerFeed::Fed ScannerFeed::Next(ThoroughScanner &scanner) {
  const PipelineBlock *block = pipeline_.Next();
  if (block == nullptr) return {true, false, 0, 0};
  const SourceBlock &source = block->source;
  // Only whole sectors that arrived, and none past the range's end.
  std::uint64_t sectors = source.delivered / kSectorSize;
  if (end_ > source.sector) sectors = std::min<std::uint64_t>(sectors, end_ - source.sector);
  if (sectors > 0) scanner.Feed(source.sector * kSectorSize, source.bytes, sectors * kSectorSize);
  return {false, source.readFailed, source.sector, static_cast<std::uint32_t>(sectors)};
}

}  // namespace orlamo::thorough
