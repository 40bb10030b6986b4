#include "dravik/recovery/stretch_reader.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <utility>
#include <vector>

#include "dravik/disk/sector_reader.h"

namespace orlamo {
namespace {

// Bad device sectors remembered at most; past that they are forgotten all
// at once (they lie behind the pass by then).
constexpr std::size_t kMostBadUnits = 1 << 16;

std::uint64_t SectorsIn(std::uint64_t bytes) { return (bytes + kSectorSize - 1) / kSectorSize; }

}  // namespace

StretchReader::StretchReader(BlockDevice *device, std::uint64_t firstSector, std::uint64_t endSector,
                             FailedBlockReading failedBlocks)
    : device_(device), failedBlocks_(failedBlocks), next_(firstSector), end_(endSector) {
  if (device_ != nullptr) {
    deviceBytes_ = device_->SizeInBytes();
    const std::uint32_t logical = device_->LogicalSectorSize();
    if (logical > kSectorSize && logical % kSectorSize == 0) unitSectors_ = logical / kSectorSize;
  }
  if (deviceBytes_) end_ = std::min(end_, SectorsIn(*deviceBytes_));
}

bool StretchReader::Fill(Stretch &stretch, std::stop_token stop) {
  stop_ = std::move(stop);
  stretch.firstSector = next_;
  stretch.count = 0;
  if (ended_ || next_ >= end_) {
    ended_ = true;
    return false;
  }
  const std::uint64_t sectorsLeft = end_ - next_;
  const std::uint64_t blocksLeft = sectorsLeft / kBlockSectors + (sectorsLeft % kBlockSectors != 0 ? 1 : 0);
  const int n = static_cast<int>(std::min<std::uint64_t>(kStretchBlocks, blocksLeft));
  // A stop ends the stretch between blocks: on a failing disk each read of
  // a block may take seconds, and the stretch will not be used.
  while (stretch.count < n && !ended_ && !stop_.stop_requested()) {
    // Blocks a failed request already asked for are not asked for in a
    // stretch again, so no bad sector is read more than once beyond what a
    // reader of one block at a time would read.
    if (careful_ || stretch.Block(stretch.count).sector < failedUntil_) {
      ReadCarefully(stretch, stretch.count);
    } else {
      stretch.count = ReadRun(stretch, stretch.count, n);
    }
  }
  next_ = stretch.firstSector + std::uint64_t{kBlockSectors} * static_cast<std::uint64_t>(stretch.count);
  if (next_ >= end_) ended_ = true;
  return !ended_;
}

// What to ask the device for: the blocks, cut at the device's last sector.
std::size_t StretchReader::AskedBytes(std::uint64_t sector, int blocks) const {
  const std::size_t full = kBlockBytes * static_cast<std::size_t>(blocks);
  if (!deviceBytes_) return full;
  const std::uint64_t available = (SectorsIn(*deviceBytes_) - sector) * kSectorSize;
  return static_cast<std::size_t>(std::min<std::uint64_t>(full, available));
}

// Reads blocks [from, to) with one request. Returns how many blocks of the
// stretch are settled: all of them, those before the device's end, or those
// before a failure, which is then read again block by block.
int StretchReader::ReadRun(Stretch &stretch, int from, int to) {
  const std::uint64_t sector = stretch.Block(from).sector;
  std::uint8_t *bytes = BlockBytes(stretch, from);
  const std::size_t asked = AskedBytes(sector, to - from);
  const ReadOutcome out = ReadAt(sector, bytes, asked);
  std::memset(bytes + out.bytes, 0, kBlockBytes * static_cast<std::size_t>(to - from) - out.bytes);
  const int whole = static_cast<int>(out.bytes / kBlockBytes);
  for (int k = from; k < from + whole; ++k) stretch.reads[static_cast<std::size_t>(k)] = {kBlockBytes, false, {}};
  if (whole == to - from) return to;
  if (out.error == 0) {
    // The device ended inside this run.
    ended_ = true;
    const std::size_t rest = out.bytes - kBlockBytes * static_cast<std::size_t>(whole);
    if (rest == 0) return from + whole;
    stretch.reads[static_cast<std::size_t>(from + whole)] = {rest, false, {}};
    return from + whole + 1;
  }
  careful_ = true;
  wholeInRow_ = 0;
  failedUntil_ = sector + (asked + kSectorSize - 1) / kSectorSize;
  return from + whole;
}

// Reads block k alone, as a reader of one block at a time would.
void StretchReader::ReadCarefully(Stretch &stretch, int k) {
  const std::uint64_t sector = stretch.Block(k).sector;
  std::uint8_t *bytes = BlockBytes(stretch, k);
  const ReadOutcome out = ReadAt(sector, bytes, AskedBytes(sector, 1));
  std::memset(bytes + out.bytes, 0, kBlockBytes - out.bytes);
  Stretch::BlockRead &read = stretch.reads[static_cast<std::size_t>(k)];
  stretch.count = k + 1;
  if (out.bytes == kBlockBytes) {
    read = {kBlockBytes, false, {}};
    if (++wholeInRow_ >= kWholeBlocksToResume) careful_ = false;
    return;
  }
  wholeInRow_ = 0;
  if (out.error == 0) {
    ended_ = true;
    read = {out.bytes, false, {}};
    if (out.bytes == 0) stretch.count = k;
    return;
  }
  read = {out.bytes, true, {}, out.error};
  if (out.bytes < kSectorSize) {
    const ReadOutcome first = ReadAt(sector, bytes, kSectorSize);
    if (first.bytes == kSectorSize) {
      read.delivered = kSectorSize;
    } else {
      std::memset(bytes, kUnreadableFill, kSectorSize);
    }
  }
  if (failedBlocks_ == FailedBlockReading::kEverySector) ReadRestBySector(stretch, k);
}

// Reads the sectors of failed block k after the delivered ones alone, each
// at most once: forward until a bad area begins, backward from the block's
// end until it meets one, then what lies between from its middle outwards.
// The sector the block's read stopped at is read once more; the first
// sector is not (it was read alone already). A failing disk gets worse with
// every read of its bad area, so a bad area's inner sectors are not asked
// for, and a gap whose middle sector is bad is left as it is.
void StretchReader::ReadRestBySector(Stretch &stretch, int k) {
  const std::size_t sectors = SectorsIn(AskedBytes(stretch.Block(k).sector, 1));
  const std::size_t from = std::max<std::size_t>(stretch.reads[static_cast<std::size_t>(k)].delivered / kSectorSize, 1);
  // A first sector that failed alone starts a bad area.
  const int badBefore = stretch.reads[static_cast<std::size_t>(k)].delivered == 0 ? 1 : 0;
  const std::size_t forward = ReadForward(stretch, k, from, sectors, badBefore);
  std::vector<std::pair<std::size_t, std::size_t>> gaps{{forward, ReadBackward(stretch, k, forward, sectors)}};
  while (!gaps.empty() && !stop_.stop_requested()) {
    const auto [first, end] = gaps.back();
    gaps.pop_back();
    if (first >= end) continue;
    const std::size_t middle = first + (end - first) / 2;
    if (!ReadOneSector(stretch, k, middle)) continue;
    gaps.push_back({ReadForward(stretch, k, middle + 1, end, 0), end});
    gaps.push_back({first, ReadBackward(stretch, k, first, middle)});
  }
}

// Sectors [s, end) of block k one by one until kBadSectorsInRow fail in a
// row (counting `badInRow` before s); the first sector not read.
std::size_t StretchReader::ReadForward(Stretch &stretch, int k, std::size_t s, std::size_t end, int badInRow) {
  for (; s < end && badInRow < kBadSectorsInRow && !stop_.stop_requested(); ++s)
    badInRow = ReadOneSector(stretch, k, s) ? 0 : badInRow + 1;
  return s;
}

// Sectors [first, end) of block k one by one from the last, as ReadForward;
// one past the last sector not read.
std::size_t StretchReader::ReadBackward(Stretch &stretch, int k, std::size_t first, std::size_t end) {
  int badInRow = 0;
  for (; end > first && badInRow < kBadSectorsInRow && !stop_.stop_requested(); --end)
    badInRow = ReadOneSector(stretch, k, end - 1) ? 0 : badInRow + 1;
  return end;
}

// Sector s of block k alone: marked rescued, or zeroed.
bool StretchReader::ReadOneSector(Stretch &stretch, int k, std::size_t s) {
  std::uint8_t *at = BlockBytes(stretch, k) + s * kSectorSize;
  const ReadOutcome out = ReadAt(stretch.Block(k).sector + s, at, kSectorSize);
  if (out.bytes == kSectorSize) {
    stretch.reads[static_cast<std::size_t>(k)].rescued.set(s);
    return true;
  }
  std::memset(at, 0, kSectorSize);
  return false;
}

// A bad device sector is asked for once: the sectors of ours inside it
// are answered from what its failure told, as the disk would answer them
// (a failing disk answers slowly, and each read wears it further).
ReadOutcome StretchReader::ReadAt(std::uint64_t sector, std::uint8_t *buffer, std::size_t length) {
  if (device_ == nullptr) return {0, ENXIO};
  if (unitSectors_ > 1 && !badUnits_.empty() && length > 0) {
    const std::uint64_t unit = sector / unitSectors_;
    if (unit == (sector + SectorsIn(length) - 1) / unitSectors_ && badUnits_.count(unit) != 0) return {0, EIO};
  }
  const ReadOutcome out = device_->ReadAt(sector * kSectorSize, buffer, length);
  if (unitSectors_ > 1 && out.error != 0 && out.bytes < length) {
    if (badUnits_.size() >= kMostBadUnits) badUnits_.clear();
    badUnits_.insert((sector * kSectorSize + out.bytes) / (unitSectors_ * kSectorSize));
  }
  return out;
}

std::uint8_t *StretchReader::BlockBytes(Stretch &stretch, int k) const {
  return stretch.buffer.data() + kBlockBytes * static_cast<std::size_t>(k);
}

}  // namespace orlamo
