#pragma once
// The one place the thorough pass meets the read path: the blocks of the
// read pipeline, raw and unclassified, handed to the scanner at their disk
// offsets. The rest of a failed block is read sector by sector; a sector
// that did not arrive is a hole: the scanner ends its runs on both sides
// of it.

#include <atomic>
#include <cstdint>

#include "dravik/recovery/read_pipeline.h"
#include "dravik/recovery/thorough/parallel_scanner.h"

namespace orlamo::thorough {

class ScannerFeed {
 public:
  // Sectors [firstSector, endSector) of `device` (null: every block fails).
  ScannerFeed(BlockDevice *device, std::uint64_t firstSector, std::uint64_t endSector, MessagePump &pump)
      : pipeline_(device, {firstSector, endSector}, pump, ReadPipeline::Stage::kRawOnly,
                  FailedBlockReading::kEverySector),
        end_(endSector) {}

  struct Fed {
    bool ended = false;        // the range or the device has ended
    bool failed = false;       // the device reported an error inside the block
    std::uint64_t sector = 0;  // the block's first sector
    std::uint32_t arrived = 0; // sectors handed to the scanner before the first that did not arrive
  };

  // Feeds the next block to `scanner`.
  Fed Next(ParallelScanner &scanner);
  // As ReadPipeline::StopWhen: a Stop does not wait for the disk.
  void StopWhen(const std::atomic<bool> &stopRequested) { pipeline_.StopWhen(stopRequested); }

 private:
  ReadPipeline pipeline_;
  std::uint64_t end_;
};

}  // namespace orlamo::thorough
