#include "dravik/recovery/block_sweeper.h"

#include <limits>
#include <utility>

namespace orlamo {

bool BlockSweeper::Run::Holds(std::uint64_t relative) const {
  const std::uint64_t end = first + std::uint64_t{kBlockSectors} * static_cast<std::uint64_t>(count);
  return count > 0 && relative >= first && relative < end && (relative - first) % kBlockSectors == 0;
}

const ClassifiedBlock &BlockSweeper::Run::At(std::uint64_t relative) const {
  return blocks[static_cast<std::size_t>((relative - first) / kBlockSectors)];
}

BlockSweeper::~BlockSweeper() { DropPending(); }

BlockSweeper::Swept BlockSweeper::Next(std::uint32_t relativeSectors, bool classifyFailed) {
  const std::uint64_t relative = relativeSectors;
  if (!current_.Holds(relative)) {
    if (pendingStarted_ && pending_.Holds(relative) && pending_.first == relative) {
      parallel_.Finish();
      pendingStarted_ = false;
      std::swap(current_, pending_);
    } else {
      DropPending();
      current_.count = 0;
      ClassifyRunAt(relative);
    }
  }
  if (current_.Holds(relative)) {
    // The worker classifies the next run while this thread appends the
    // current one, then both share what is left of it.
    if (!pendingStarted_) TryStartNextRun();
    return {true, &current_.At(relative)};
  }
  const bool ok = reader_.ReadBlock(relativeSectors);
  if (!ok && !classifyFailed) return {false, nullptr};
  ClassifyBlock(reader_.Block(), kBlockSectors, single_, alone_);
  return {ok, &alone_};
}

// Classifies the run of whole blocks that starts at `relative`, if any.
bool BlockSweeper::ClassifyRunAt(std::uint64_t relative) {
  const std::uint8_t *blocks = nullptr;
  const int count = reader_.ReadyRun(static_cast<std::uint32_t>(relative), &blocks);
  if (count <= 0) return false;
  parallel_.Classify(blocks, count, current_.blocks);
  current_.first = relative;
  current_.count = count;
  return true;
}

// Starts classifying the run after the current one, once its stretch has
// arrived, while the pass appends the current one. The reader keeps that
// run's bytes in place until it is asked for the block after it.
void BlockSweeper::TryStartNextRun() {
  const std::uint64_t next = current_.first + std::uint64_t{kBlockSectors} * static_cast<std::uint64_t>(current_.count);
  if (next > std::numeric_limits<std::uint32_t>::max()) return;
  const std::uint8_t *blocks = nullptr;
  const int count = reader_.ReadyRun(static_cast<std::uint32_t>(next), &blocks, false);
  if (count < 0) return;
  pendingStarted_ = true;
  pending_.first = next;
  pending_.count = count;
  if (count > 0) parallel_.Start(blocks, count, pending_.blocks);
}

void BlockSweeper::DropPending() {
  if (!pendingStarted_) return;
  if (pending_.count > 0) parallel_.Finish();
  pendingStarted_ = false;
  pending_.count = 0;
}

}  // namespace orlamo
