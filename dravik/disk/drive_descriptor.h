#pragma once
// One record per physical disk and per partition. The tree items carry it by
// value; the passes copy it into read requests.

#include <cstdint>

namespace orlamo {

constexpr std::uint32_t kSectorSize = 512;
constexpr std::uint16_t kFirstDriveNumber = 0x80;

// Which kind of table a partition (or a disk's partitions) came from. MBR
// records keep every value within 32 bits; GPT records use all 64.
enum class PartitionTable : std::uint16_t {
  kMbr = 0,
  kGpt = 1,
};

enum class DescriptorType : std::uint16_t {
  kDisk = 0,
  kPartition = 1,
  kExtendedContainer = 2,
};

struct DriveDescriptor {
  std::uint16_t drive = 0;          // 0x80 + n for the n-th physical disk
  std::uint16_t cylinder = 0;       // starting cylinder, low 8 bits
  std::uint16_t head = 0;           // starting head
  std::uint16_t sector = 0;         // starting sector code (bits 0-5 sector, 6-7 cylinder bits 8-9)
  std::uint64_t numSectors = 0;     // size; in a read request the sectors to read
  DescriptorType type = DescriptorType::kDisk;
  std::uint16_t fatType = 0;
  std::uint16_t fatRelativeSectors = 0;
  std::uint32_t numFatSectors = 0;
  std::uint32_t lfn = 0;
  std::uint64_t relativeSectors = 0;  // in a read request: first sector, counted from ntRelativeSectors
  std::uint16_t totalHeads = 0;
  std::uint32_t startCluster = 0;
  std::uint16_t sectorsPerTrack = 0;
  std::uint16_t sectorsPerCluster = 0;
  std::uint16_t attributes = 0;
  std::uint32_t totalSectors = 0;
  std::uint64_t ntRelativeSectors = 0;  // absolute first sector of the partition; 0 for a disk
  std::uint32_t dataAreaSector = 0;
  std::uint32_t bootable = 0;
  std::int32_t letterIndex = -1;  // -1 for a disk; partitions found before this one on all disks
  PartitionTable table = PartitionTable::kMbr;

  bool operator==(const DriveDescriptor &) const = default;
};

}  // namespace orlamo
