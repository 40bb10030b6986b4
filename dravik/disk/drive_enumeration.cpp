#include "dravik/disk/drive_enumeration.h"

#include <algorithm>
#include <array>
#include <vector>

#include "common/format_text.h"
#include "common/message_tables.h"
#include "dravik/disk/gpt_partitions.h"
#include "dravik/disk/partition_entry.h"
#include "dravik/disk/partition_publisher.h"

namespace orlamo {
namespace {

using BootRecord = std::array<std::uint8_t, kSectorSize>;

// Reads one boot record; true only when all 512 bytes arrived. A record
// that arrived in part is all zeros: half a table is no table.
bool ReadBootRecord(BlockDevice *device, std::uint64_t sector, BootRecord &record) {
  record.fill(0);
  if (device == nullptr) return false;
  if (device->ReadAt(sector * kSectorSize, record.data(), record.size()).bytes == record.size()) return true;
  record.fill(0);
  return false;
}

// A disk's size is the sum of its four primary entries; garbage entries
// saturate instead of wrapping to a small number.
std::uint32_t SumOfPrimarySizes(const BootRecord &mbr) {
  std::uint64_t sum = 0;
  for (int i = 0; i < kPartitionEntries; ++i) sum += ParsePartitionEntry(mbr.data(), i).size;
  return static_cast<std::uint32_t>(std::min<std::uint64_t>(sum, UINT32_MAX));
}

std::optional<std::uint64_t> DeviceSectors(const BlockDevice *device) {
  if (device == nullptr) return std::nullopt;
  const std::optional<std::uint64_t> bytes = device->SizeInBytes();
  if (!bytes) return std::nullopt;
  return *bytes / kSectorSize;
}

// 512-byte sectors in one of the disk's own: its tables count in those. A
// size that is no whole number of 512-byte sectors counts as 512.
std::uint64_t SectorScale(const BlockDevice *device) {
  if (device == nullptr) return 1;
  const std::uint32_t logical = device->LogicalSectorSize();
  return logical >= kSectorSize && logical % kSectorSize == 0 ? logical / kSectorSize : 1;
}

// A disk listed from its GPT is as large as the device: its protective
// entry stops at 2^32 - 1 sectors and would hide partitions beyond.
DriveDescriptor DiskRecord(std::uint16_t drive, const BootRecord &mbr, const GptTable &gpt,
                           std::optional<std::uint64_t> deviceSectors, std::uint64_t scale) {
  DriveDescriptor d;
  d.drive = drive;
  d.sector = 1;
  d.numSectors = std::uint64_t{SumOfPrimarySizes(mbr)} * scale;
  d.type = DescriptorType::kDisk;
  d.letterIndex = -1;
  if (gpt.status == GptStatus::kFound) {
    d.table = PartitionTable::kGpt;
    if (deviceSectors) d.numSectors = *deviceSectors;
  }
  return d;
}

// A disk as found in the first pass over the drives.
struct FoundDisk {
  DriveDescriptor record;
  GptTable gpt;
  std::optional<std::uint64_t> sectors;
  std::uint64_t scale = 1;  // 512-byte sectors in one of the disk's own
};

enum class ScanEnd { kAllScanned, kEmptyEntry, kExtendedEntry };

// Walks the partition tables of one disk, publishing partitions as it goes.
class TableScanner {
 public:
  // `scale`: 512-byte sectors in one sector of the table's (8 on a 4Kn disk).
  TableScanner(const DriveDescriptor &disk, std::uint64_t scale, PartitionPublisher &publisher)
      : disk_(disk), scale_(scale), publisher_(publisher) {}

  // Scans the four entries of one table. After kExtendedEntry, NextTable()
  // is the sector of the next extended boot record.
  ScanEnd Scan(const BootRecord &record, bool inChain) {
    for (int i = 0; i < kPartitionEntries; ++i) {
      const PartitionEntry entry = ParsePartitionEntry(record.data(), i);
      if (entry.IsExtended()) {
        nextTable_ = FollowLink(entry, inChain);
        return ScanEnd::kExtendedEntry;
      }
      if (entry.IsEmpty()) return ScanEnd::kEmptyEntry;
      const std::uint64_t start = PartitionStart(entry, inChain);
      // A garbage entry whose start does not fit the record's 32 bits would
      // wrap onto the front of the disk: it is not listed.
      if (start > UINT32_MAX) continue;
      const std::string name(PartitionTypeName(entry.type));
      publisher_.Publish(Describe(entry, start * scale_), name);
    }
    return ScanEnd::kAllScanned;
  }

  // In 512-byte sectors; 64 bits: a link past 2^32 sectors must fail to
  // read, not wrap.
  std::uint64_t NextTable() const { return nextTable_ * scale_; }

 private:
  // Sums in 64 bits, so garbage offsets cannot wrap around.
  std::uint64_t FollowLink(const PartitionEntry &entry, bool inChain) {
    if (!inChain) {
      extendedBase_ = entry.firstSector;
      return extendedBase_;
    }
    ebrOffset_ = entry.firstSector;
    return std::uint64_t{extendedBase_} + ebrOffset_;
  }

  std::uint64_t PartitionStart(const PartitionEntry &entry, bool inChain) const {
    const std::uint64_t start = std::uint64_t{entry.firstSector} + extendedBase_;
    return inChain ? start + ebrOffset_ : start;
  }

  DriveDescriptor Describe(const PartitionEntry &entry, std::uint64_t start) const {
    DriveDescriptor d;
    d.drive = disk_.drive;
    d.bootable = disk_.bootable;
    d.cylinder = entry.cylinderLow;
    d.head = entry.head;
    d.sector = entry.sectorCode;
    d.numSectors = std::uint64_t{entry.size} * scale_;
    d.type = DescriptorType::kPartition;
    d.ntRelativeSectors = start;
    return d;
  }

  const DriveDescriptor &disk_;
  std::uint64_t scale_;
  PartitionPublisher &publisher_;
  std::uint32_t extendedBase_ = 0;
  std::uint32_t ebrOffset_ = 0;
  std::uint64_t nextTable_ = 0;
};

// Lists the partitions of one disk; a failure message when a table is
// unreadable. The MBR is read first either way, as for every disk.
std::optional<std::string> ScanDisk(const FoundDisk &disk, const std::string &path, PhysicalDrives &drives,
                                    PartitionPublisher &publisher, std::size_t &leftOut) {
  BlockDevice *device = drives.Device(disk.record.drive);
  BootRecord record;
  if (!ReadBootRecord(device, disk.record.ntRelativeSectors, record))
    return std::string(texts::kPartitionTableNotAccessible);
  if (disk.gpt.status == GptStatus::kFound) {
    leftOut = ListGptPartitions(disk.gpt, disk.record, path, disk.sectors, publisher);
    return std::nullopt;
  }
  TableScanner scanner(disk.record, disk.scale, publisher);
  if (scanner.Scan(record, false) != ScanEnd::kExtendedEntry) return std::nullopt;
  for (int link = 0; link < kMaxExtendedLinks; ++link) {
    if (!ReadBootRecord(device, scanner.NextTable(), record)) return std::string(texts::kExtendedNotAccessible);
    if (scanner.Scan(record, true) != ScanEnd::kExtendedEntry) break;
  }
  return std::nullopt;
}

// Reads drive n's MBR and, behind a protective entry, its GPT.
FoundDisk FindDisk(PhysicalDrives &drives, int n) {
  const auto drive = static_cast<std::uint16_t>(kFirstDriveNumber + n);
  BlockDevice *device = drives.Device(drive);
  BootRecord mbr;
  const bool read = ReadBootRecord(device, 0, mbr);
  FoundDisk found;
  if (read && HasProtectiveEntry(mbr.data())) found.gpt = ProbeGpt(drives.PathOf(n));
  found.sectors = DeviceSectors(device);
  found.scale = SectorScale(device);
  found.record = DiskRecord(drive, mbr, found.gpt, found.sectors, found.scale);
  return found;
}

}  // namespace

EnumerationResult EnumerateDrives(PhysicalDrives &drives) {
  EnumerationResult result;
  const int physicalRoot = result.tree.Insert(TreeItem{"Physical Drives", kNoParent, kImagePartition, std::nullopt});
  std::vector<FoundDisk> disks;
  for (int n = 0; drives.OpenPhysicalDrive(n); ++n) {
    disks.push_back(FindDisk(drives, n));
    result.tree.Insert(TreeItem{FormatText("Hard Disk %lu", static_cast<unsigned long>(n + 1)), physicalRoot,
                                kImageDisk, disks.back().record});
  }
  result.diskCount = static_cast<int>(disks.size());

  const int logicalRoot = result.tree.Insert(TreeItem{"Logical Drives", kNoParent, kImagePartition, std::nullopt});
  int letterIndex = 0;
  for (std::size_t k = 0; k < disks.size(); ++k) {
    PartitionPublisher publisher(result.tree, logicalRoot, static_cast<int>(k + 1), letterIndex);
    std::size_t leftOut = 0;
    result.failure = ScanDisk(disks[k], drives.PathOf(static_cast<int>(k)), drives, publisher, leftOut);
    if (leftOut > 0) result.gptLeftOut.push_back({static_cast<int>(k + 1), leftOut});
    if (result.failure) break;
  }
  return result;
}

}  // namespace orlamo
