/*
 * Serves blocks from two stretch buffers filled by a single read-ahead worker, and falls back to
 * ReadSectors for any block a stretch did not deliver whole. StretchFor picks or starts the
 * stretch that holds a block, and Collect waits for the worker's outcome. Serving a block also
 * starts reading the following stretch into the other buffer.
 */
#include "dravik/recovery/block_reader.h"

#include <limits>

#include "dravik/disk/sector_reader.h"

namespace orlamo {

// device_ may be null for a drive that was never opened. CanReadAhead then sends every block
// through ReadSectors.
BlockReader::BlockReader(const DriveHandleTable &handles, const DriveDescriptor &base, MessagePump &pump)
    : handles_(handles), base_(base), pump_(pump), device_(handles.Device(base.drive)) {}

bool BlockReader::ReadBlock(std::uint32_t relativeSectors) {
  if (!CanReadAhead()) return ReadAlone(relativeSectors);
  StretchFor(relativeSectors);
  if (ServeFromStretch(relativeSectors)) return true;
  return ReadAlone(relativeSectors);
}

int BlockReader::ReadyRun(std::uint32_t relativeSectors, const std::uint8_t **blocks, bool wait) {
  if (!CanReadAhead()) return 0;
  Stretch &stretch = StretchFor(relativeSectors);
  if (!wait && stretch.inFlight && !worker_.Idle()) return -1;
  Collect(stretch);
  const std::size_t begin = static_cast<std::size_t>(relativeSectors - stretch.first) * kSectorSize;
  if (begin + kBlockBytes > stretch.delivered) return 0;
  ReadNextStretch();
  *blocks = stretch.buffer.data() + begin;
  // Take a stretch whose first sector is 0, asked for block 500, with all 1,024,000 bytes
  // delivered. Then begin is 256,000 and the run is 768,000 / 51,200 = 15 blocks.
  return static_cast<int>((stretch.delivered - begin) / kBlockBytes);
}

// Makes the stretch holding the block current, reading it when no stretch does.
BlockReader::Stretch &BlockReader::StretchFor(std::uint64_t relative) {
  Stretch &current = stretches_[current_];
  Stretch &other = stretches_[1 - current_];
  const bool inCurrent = current.valid && relative >= current.first && relative < current.first + kStretchSectors &&
                         (relative - current.first) % kBlockSectors == 0;
  if (inCurrent) return current;
  // The other stretch is used only when it starts exactly at this block, as the one started by
  // ReadNextStretch does.
  if (other.valid && other.first == relative) {
    current_ = 1 - current_;
    return other;
  }
  // The worker carries one read at a time, so any read in flight is finished and recorded before a
  // new stretch starts at the block itself.
  Collect(other);
  Collect(current);
  StartStretch(current, relative);
  return current;
}

bool BlockReader::ServeFromStretch(std::uint64_t relative) {
  Stretch &stretch = stretches_[current_];
  Collect(stretch);
  const std::size_t begin = static_cast<std::size_t>(relative - stretch.first) * kSectorSize;
  if (begin + kBlockBytes > stretch.delivered) return false;
  ReadNextStretch();
  pump_.PumpOneMessage();
  block_ = stretch.buffer.data() + begin;
  return true;
}

// The next stretch is read while this one is classified.
void BlockReader::ReadNextStretch() {
  const Stretch &stretch = stretches_[current_];
  Stretch &next = stretches_[1 - current_];
  const std::uint64_t nextFirst = stretch.first + kStretchSectors;
  // A stretch cut short with error 0 reached the end of the device, so no stretch is read after
  // it. One cut short by an error is followed as usual.
  const bool worthReading = stretch.delivered == kStretchBytes || stretch.error != 0;
  // Stretches are addressed by 32-bit relativeSectors, so one that would start past that range is
  // never read.
  if (!worthReading || nextFirst > std::numeric_limits<std::uint32_t>::max()) return;
  if (next.valid && next.first == nextFirst) return;
  Collect(next);
  StartStretch(next, nextFirst);
}

void BlockReader::Collect(Stretch &stretch) {
  if (!stretch.inFlight) return;
  const ReadOutcome outcome = worker_.Wait();
  stretch.delivered = outcome.bytes;
  stretch.error = outcome.error;
  stretch.inFlight = false;
}

void BlockReader::StartStretch(Stretch &stretch, std::uint64_t first) {
  DriveDescriptor at = base_;
  stretch.first = first;
  stretch.valid = true;
  stretch.inFlight = true;
  stretch.delivered = 0;
  stretch.error = 0;
  at.relativeSectors = static_cast<std::uint32_t>(first);
  worker_.Start(*device_, RequestOffset(at), stretch.buffer.data(), kStretchBytes);
}

bool BlockReader::ReadAlone(std::uint32_t relativeSectors) {
  // The device serves one read at a time.
  Collect(stretches_[0]);
  Collect(stretches_[1]);
  DriveDescriptor request = base_;
  request.relativeSectors = relativeSectors;
  request.numSectors = kBlockSectors;
  const bool ok = ReadSectors(handles_, request, single_.data(), pump_);
  block_ = single_.data();
  return ok;
}

}  // namespace orlamo
