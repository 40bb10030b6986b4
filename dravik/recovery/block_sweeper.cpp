#include "dravik/recovery/block_sweeper.h"

namespace orlamo {

BlockSweeper::Swept BlockSweeper::Next(std::uint32_t relativeSectors, bool classifyFailed) {
  const std::uint64_t relative = relativeSectors;
  const std::uint64_t aheadEnd = aheadFirst_ + std::uint64_t{kBlockSectors} * static_cast<std::uint64_t>(aheadCount_);
  const bool classifiedAhead =
      aheadCount_ > 0 && relative >= aheadFirst_ && relative < aheadEnd && (relative - aheadFirst_) % kBlockSectors == 0;
  if (!classifiedAhead) {
    const std::uint8_t *blocks = nullptr;
    aheadCount_ = reader_.ReadyRun(relativeSectors, &blocks);
    if (aheadCount_ > 0) {
      parallel_.Classify(blocks, aheadCount_, ahead_);
      aheadFirst_ = relative;
    }
  }
  if (aheadCount_ > 0 && relative >= aheadFirst_) {
    const std::uint64_t index = (relative - aheadFirst_) / kBlockSectors;
    if (index < static_cast<std::uint64_t>(aheadCount_)) return {true, &ahead_[index]};
  }
  const bool ok = reader_.ReadBlock(relativeSectors);
  if (!ok && !classifyFailed) return {false, nullptr};
  ClassifyBlock(reader_.Block(), kBlockSectors, single_, alone_);
  return {ok, &alone_};
}

}  // namespace orlamo
