#pragma once
// Reads and classifies the blocks of a pass in disk order. Runs of blocks
// that arrived whole are classified on two threads ahead of their turn;
// the passes still take, count and append them one block at a time.

#include <cstdint>
#include <vector>

#include "dravik/recovery/block_reader.h"
#include "dravik/recovery/classified_block.h"
#include "dravik/recovery/parallel_classifier.h"

namespace orlamo {

class BlockSweeper {
 public:
  BlockSweeper(const DriveHandleTable &handles, const DriveDescriptor &base, MessagePump &pump)
      : reader_(handles, base, pump) {}

  struct Swept {
    bool ok;                       // the whole block was read
    const ClassifiedBlock *block;  // null for a failed block when those are not classified
  };

  // The block at `relativeSectors`. A failed block is classified as the
  // reader left it when `classifyFailed`, else it yields no pieces.
  Swept Next(std::uint32_t relativeSectors, bool classifyFailed);

 private:
  BlockReader reader_;
  ParallelClassifier parallel_;
  SectorClassifier single_;
  ClassifiedBlock alone_;
  std::vector<ClassifiedBlock> ahead_;
  std::uint64_t aheadFirst_ = 0;  // relative sector of ahead_[0]
  int aheadCount_ = 0;
};

}  // namespace orlamo
