/*
 * Lists GPT entries as partitions of a disk. Each non-empty entry that fits both the sector limit
 * and the disk size, when that is known, is probed for its file system and handed to the
 * publisher. This goes on up to a fixed number per table, and the rest are only counted.
 */
#include "dravik/disk/gpt_partitions.h"

#include "dravik/disk/file_system_name.h"
#include "dravik/disk/partition_entry.h"
#include "platform/volume_query.h"

namespace orlamo {
namespace {

constexpr std::uint8_t kProtectiveType = 0xEE;

bool LiesOnDisk(const GptEntry &entry, std::optional<std::uint64_t> diskSectors) {
  // Comparing size with limit - start keeps start + size from wrapping: start 2^54 - 10 with size
  // 20 fails here.
  if (entry.size == 0 || entry.start >= kSectorLimit || entry.size > kSectorLimit - entry.start) return false;
  return !diskSectors || entry.start + entry.size <= *diskSectors;
}

DriveDescriptor Describe(const GptEntry &entry, const DriveDescriptor &disk) {
  DriveDescriptor d;
  d.drive = disk.drive;
  d.bootable = disk.bootable;
  d.type = DescriptorType::kPartition;
  d.table = PartitionTable::kGpt;
  d.numSectors = entry.size;
  d.ntRelativeSectors = entry.start;
  return d;
}

}  // namespace

bool HasProtectiveEntry(const std::uint8_t *mbr) {
  for (int i = 0; i < kPartitionEntries; ++i)
    if (ParsePartitionEntry(mbr, i).type == kProtectiveType) return true;
  return false;
}

std::size_t ListGptPartitions(const GptTable &table, const DriveDescriptor &disk, const std::string &path,
                              std::optional<std::uint64_t> diskSectors, PartitionPublisher &publisher) {
  std::size_t listed = 0;
  std::size_t leftOut = 0;
  for (const GptEntry &entry : table.entries) {
    if (!LiesOnDisk(entry, diskSectors)) continue;
    // Entries past the cap are still checked to lie on the disk first, so only plausible entries
    // raise the left-out count.
    if (listed == kMaxGptPartitions) {
      ++leftOut;
      continue;
    }
    const VolumeIdentity volume = IdentifyVolume(path, entry.start * kSectorSize, entry.size * kSectorSize);
    publisher.Publish(Describe(entry, disk), FileSystemName(volume));
    ++listed;
  }
  return leftOut;
}

}  // namespace orlamo
