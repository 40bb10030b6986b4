#pragma once
// When failed reads end a pass. A bad area is read around and the pass goes
// on; a disk that is gone, or that has stopped answering, ends it at once
// rather than being asked for every one of its remaining blocks (on a
// large disk that could take days, and wears a dying disk further).

#include <cstdint>

#include "dravik/recovery/source_block.h"

namespace orlamo {

// Blocks in a row of which not one sector arrived, after which the disk is
// taken to have stopped answering: 50 MiB. Bad areas on a platter are
// seldom that long; a disk that dropped out fails everything from one point.
constexpr int kSilentBlocksToGiveUp = 1024;
// The same for a slow disk: this long without a sector arriving, over at
// least kSilentBlocksSlow blocks (a failing read can take seconds each).
constexpr std::int64_t kSilentSecondsToGiveUp = 120;
constexpr int kSilentBlocksSlow = 8;
// On a device of unknown size, failed blocks in a row taken for its end.
constexpr int kFailedBlocksAtUnknownEnd = 6;

class ReadFailureRule {
 public:
  explicit ReadFailureRule(bool sizeKnown) : sizeKnown_(sizeKnown) {}

  enum class Verdict {
    kGoOn,
    kEndOfDisk,  // a device of unknown size ended here
    kDiskGone,   // the device went away or stopped answering
  };

  // After each block, with the pass clock's seconds.
  Verdict After(const SourceBlock &block, std::int64_t now);
  // Where the run of silent blocks began: where the disk stopped answering.
  std::uint64_t SilentSince() const { return silentSince_; }

 private:
  bool sizeKnown_;
  int failedInRow_ = 0;
  int silentInRow_ = 0;
  std::uint64_t silentSince_ = 0;
  std::int64_t silentStart_ = 0;
};

}  // namespace orlamo
