#pragma once
// Hands out the 100-sector blocks of a pass in disk order. The disk is read
// ahead in aligned stretches of 20 blocks on a second thread; a stretch that
// does not arrive whole is read again block by block through ReadSectors,
// so failed blocks, their zero bytes and the 0xE5 fill are those of a
// block-by-block reader.

#include <cstdint>

#include "dravik/disk/drive_descriptor.h"
#include "dravik/disk/drive_handle_table.h"
#include "dravik/disk/message_pump.h"
#include "dravik/recovery/read_ahead_worker.h"
#include "platform/aligned_buffer.h"

namespace orlamo {

constexpr std::uint32_t kBlockSectors = 100;
constexpr std::size_t kBlockBytes = std::size_t{kBlockSectors} * kSectorSize;

class BlockReader {
 public:
  static constexpr std::uint32_t kBlocksPerStretch = 20;
  static constexpr std::uint32_t kStretchSectors = kBlocksPerStretch * kBlockSectors;
  static constexpr std::size_t kStretchBytes = std::size_t{kStretchSectors} * kSectorSize;

  // `base` names the drive and ntRelativeSectors; blocks are addressed by
  // relativeSectors from there.
  BlockReader(const DriveHandleTable &handles, const DriveDescriptor &base, MessagePump &pump);

  // Reads the block at `relativeSectors`. True when all of it arrived;
  // either way Block() then holds what ReadSectors would have left.
  bool ReadBlock(std::uint32_t relativeSectors);
  const std::uint8_t *Block() const { return block_; }

  // The number of whole blocks, from the block at `relativeSectors` to the
  // end of its stretch, that arrived in full, and where they lie back to
  // back. 0 when that block did not arrive whole: ReadBlock handles it.
  // Without `wait`, -1 while the stretch is still being read.
  int ReadyRun(std::uint32_t relativeSectors, const std::uint8_t **blocks, bool wait = true);

 private:
  struct Stretch {
    AlignedBuffer buffer{kStretchBytes};
    std::uint64_t first = 0;  // relative sector of the stretch's first block
    std::size_t delivered = 0;
    int error = 0;  // errno that cut the read short; 0 at the end of the device
    bool valid = false;
    bool inFlight = false;
  };

  // An open drive and both stretch buffers allocated.
  bool CanReadAhead() const {
    return device_ != nullptr && stretches_[0].buffer.size() != 0 && stretches_[1].buffer.size() != 0;
  }
  Stretch &StretchFor(std::uint64_t relative);
  bool ServeFromStretch(std::uint64_t relative);
  void ReadNextStretch();
  void Collect(Stretch &stretch);
  void StartStretch(Stretch &stretch, std::uint64_t first);
  bool ReadAlone(std::uint32_t relativeSectors);

  const DriveHandleTable &handles_;
  DriveDescriptor base_;
  MessagePump &pump_;
  BlockDevice *device_;
  Stretch stretches_[2];
  int current_ = 0;
  AlignedBuffer single_{kBlockBytes};
  const std::uint8_t *block_ = nullptr;
  ReadAheadWorker worker_;
};

}  // namespace orlamo
