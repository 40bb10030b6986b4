#include "dravik/recovery/thorough/scanner_feed.h"

#include <algorithm>

#include "dravik/disk/sector_reader.h"

namespace orlamo::thorough {

ScannerFeed::Fed ScannerFeed::Feed(std::uint32_t relativeSectors, std::uint32_t sectors, ThoroughScanner &scanner) {
  sectors = std::min(sectors, kBlockSectors);
  if (reader_.ReadBlock(relativeSectors)) {
    scanner.Feed(DiskOffset(relativeSectors), reader_.Block(), std::size_t{sectors} * kSectorSize);
    return {true, sectors};
  }
  Fed fed;
  fed.whole = true;
  for (std::uint32_t i = 0; i < sectors; ++i) {
    DriveDescriptor request = base_;
    request.relativeSectors = relativeSectors + i;
    request.numSectors = 1;
    if (!ReadSectors(handles_, request, sector_, pump_)) {
      // The scanner sees a hole: runs end on both sides of it.
      fed.whole = false;
      continue;
    }
    scanner.Feed(DiskOffset(relativeSectors + i), sector_, kSectorSize);
    ++fed.arrived;
  }
  return fed;
}

}  // namespace orlamo::thorough
