/*
 * Judges each block's read outcome by counting silent and failed blocks in a row, deciding when
 * the disk is gone or, at unknown size, has ended.
 */
#include "dravik/recovery/runner/read_failure_rule.h"

#include "platform/read_error.h"

namespace orlamo {

ReadFailureRule::Verdict ReadFailureRule::After(const SourceBlock &block, std::int64_t now) {
  if (!block.readFailed) {
    failedInRow_ = 0;
    silentInRow_ = 0;
    return Verdict::kGoOn;
  }
  // Silent means not one sector arrived, directly or rescued.
  const bool silent = block.delivered == 0 && block.rescued.none();
  if (!silent) {
    silentInRow_ = 0;
  } else if (silentInRow_++ == 0) {
    silentSince_ = block.sector;
    silentStart_ = now;
  }
  if (SortReadError(block.error) == ReadErrorKind::kGone) {
    if (silentInRow_ == 0) silentSince_ = block.sector;
    return Verdict::kDiskGone;
  }
  if (silentInRow_ >= kSilentBlocksToGiveUp) return Verdict::kDiskGone;
  // For example, eight silent blocks with the first at second 100 end the pass at second 220 or
  // later.
  if (silentInRow_ >= kSilentBlocksSlow && now - silentStart_ >= kSilentSecondsToGiveUp) return Verdict::kDiskGone;
  if (!sizeKnown_ && ++failedInRow_ >= kFailedBlocksAtUnknownEnd) return Verdict::kEndOfDisk;
  return Verdict::kGoOn;
}

}  // namespace orlamo
