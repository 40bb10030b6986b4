#pragma once
// Reads the blocks of a pass in disk order, a stretch of blocks per device
// request. A stretch that fails is read again block by block, and so are the
// blocks after it until a few in a row read whole: a failing disk gets worse
// with every read of its bad area. A failed block whose first sector did not
// arrive asks for that sector alone once, and fills it with 0xE5 if that
// fails too. Reading stops at the end of the range or of the device.
// Asked to, it also reads the rest of a failed block sector by sector, from
// both ends of the block and from the middle of what lies between its bad
// areas, so that only the bad sectors are missing, and a bad area's inner
// sectors are not asked for.

#include <array>
#include <cstdint>
#include <optional>
#include <unordered_set>
#include <stop_token>

#include "dravik/recovery/source_block.h"
#include "platform/aligned_buffer.h"
#include "platform/block_device.h"

namespace orlamo {

// Blocks per device request: 2,000 KiB, large enough for a disk to stream
// and for the threads of a pass to wake up seldom (every stretch wakes two),
// small enough that the few stretches in flight stay within a few MiB.
constexpr int kStretchBlocks = 40;
constexpr std::size_t kStretchBytes = kBlockBytes * kStretchBlocks;
// Whole blocks in a row after a failure before stretches are read again:
// a bad area seldom has gaps this long.
constexpr int kWholeBlocksToResume = 4;
// Bad sectors in a row, read one by one, that are taken for a bad area:
// the sectors beyond them are read from the other side instead.
constexpr int kBadSectorsInRow = 4;

// What is read of a block that failed.
enum class FailedBlockReading {
  kUpToTheError,  // what the block's read delivered (and its first sector alone)
  kEverySector,   // also the sectors after that alone, up to the bad area from both sides
};

struct Stretch {
  // Every block handed out is filled first: the reader zeroes what did not arrive.
  AlignedBuffer buffer{kStretchBytes, AlignedBuffer::Start::kUnset, AlignedBuffer::Pages::kLarge};
  std::uint64_t firstSector = 0;
  int count = 0;  // blocks filled
  struct BlockRead {
    std::size_t delivered = 0;
    bool failed = false;
    std::bitset<kBlockSectors> rescued;
    int error = 0;  // the errno that failed the block's read
  };
  std::array<BlockRead, kStretchBlocks> reads{};

  SourceBlock Block(int k) const {
    return {firstSector + std::uint64_t{kBlockSectors} * static_cast<std::uint64_t>(k),
            buffer.data() + kBlockBytes * static_cast<std::size_t>(k), reads[static_cast<std::size_t>(k)].delivered,
            reads[static_cast<std::size_t>(k)].failed, reads[static_cast<std::size_t>(k)].error,
            reads[static_cast<std::size_t>(k)].rescued};
  }
};

class StretchReader {
 public:
  // Blocks start at `firstSector` and every 100 sectors after it, below
  // `endSector` and below the device's end. A null device fails every read.
  StretchReader(BlockDevice *device, std::uint64_t firstSector, std::uint64_t endSector,
                FailedBlockReading failedBlocks = FailedBlockReading::kUpToTheError);

  // Fills `stretch` with the next blocks (count 0 when none is left).
  // False once no block can follow. Once `stop` is requested no more
  // sectors are read one by one: each such read may take seconds on a
  // failing disk, and the stretch will not be used.
  bool Fill(Stretch &stretch, std::stop_token stop = {});

 private:
  std::size_t AskedBytes(std::uint64_t sector, int blocks) const;
  int ReadRun(Stretch &stretch, int from, int to);
  void ReadCarefully(Stretch &stretch, int k);
  void ReadRestBySector(Stretch &stretch, int k);
  std::size_t ReadForward(Stretch &stretch, int k, std::size_t s, std::size_t end, int badInRow);
  std::size_t ReadBackward(Stretch &stretch, int k, std::size_t first, std::size_t end);
  bool ReadOneSector(Stretch &stretch, int k, std::size_t s);
  ReadOutcome ReadAt(std::uint64_t sector, std::uint8_t *buffer, std::size_t length);
  std::uint8_t *BlockBytes(Stretch &stretch, int k) const;

  BlockDevice *device_;
  FailedBlockReading failedBlocks_;
  std::stop_token stop_;
  std::uint64_t next_;  // first sector of the next block
  std::uint64_t end_;
  std::optional<std::uint64_t> deviceBytes_;
  bool careful_ = false;
  std::uint64_t failedUntil_ = 0;  // end of the last request that failed
  // On a disk of larger sectors (4Kn: eight of ours), the device sectors
  // that failed: a read inside one fails at once, not on the disk again.
  std::uint64_t unitSectors_ = 1;
  std::unordered_set<std::uint64_t> badUnits_;
  int wholeInRow_ = 0;
  bool ended_ = false;
};

}  // namespace orlamo
