#pragma once
// Reads and classifies the blocks of a pass in disk order. Runs of blocks
// that arrived whole are classified on two threads ahead of their turn:
// while the pass appends one run, the worker already classifies the next.
// The passes still take, count and append them one block at a time.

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
  ~BlockSweeper();
  BlockSweeper(const BlockSweeper &) = delete;
  BlockSweeper &operator=(const BlockSweeper &) = delete;

  struct Swept {
    bool ok;                       // the whole block was read
    const ClassifiedBlock *block;  // null for a failed block when those are not classified
  };

  // The block at `relativeSectors`. A failed block is classified as the
  // reader left it when `classifyFailed`, else it yields no pieces.
  Swept Next(std::uint32_t relativeSectors, bool classifyFailed);

 private:
  struct Run {
    std::vector<ClassifiedBlock> blocks;
    std::uint64_t first = 0;  // relative sector of blocks[0]
    int count = 0;
    bool Holds(std::uint64_t relative) const;
    const ClassifiedBlock &At(std::uint64_t relative) const;
  };

  bool ClassifyRunAt(std::uint64_t relative);
  void TryStartNextRun();
  void DropPending();

  BlockReader reader_;
  ParallelClassifier parallel_;
  SectorClassifier single_;
  ClassifiedBlock alone_;
  Run current_;
  Run pending_;  // being classified by the worker while current_ is appended
  bool pendingStarted_ = false;
};

}  // namespace orlamo
