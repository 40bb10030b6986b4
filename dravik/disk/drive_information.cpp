/*
 * Builds what is shown for a selected disk or partition: the four information lines, with capacity
 * in units of 2,040 sectors, and the default start and end of the range edits. It also decides
 * whether a partition looks damaged by asking the volume prober about its byte range on the path
 * of its drive.
 */
#include "dravik/disk/drive_information.h"

#include "common/count_format.h"
#include "common/message_tables.h"
#include "platform/volume_query.h"

namespace orlamo {

DriveInformation DescribeDrive(const DriveDescriptor &d, int language) {
  DriveInformation info;
  const auto ll = [](auto v) { return static_cast<long long>(v); };
  info.lines.push_back(FormatCounts(PickText(texts::kCapacityLine, language), ll(CapacityUnits(d.numSectors))));
  info.lines.push_back(FormatCounts(texts::kDriveLine, ll(d.drive)));
  info.lines.push_back(FormatCounts(PickText(texts::kSectorsLine, language), ll(d.numSectors)));
  info.lines.push_back(FormatCounts(PickText(texts::kFirstSectorLine, language), ll(d.ntRelativeSectors)));
  info.rangeStart = std::to_string(d.ntRelativeSectors);
  info.rangeEnd = std::to_string(d.numSectors);
  return info;
}

bool PartitionLooksDamaged(const PhysicalDrives &drives, const DriveDescriptor &d) {
  if (d.letterIndex == -1) return false;
  const int n = d.drive - kFirstDriveNumber;
  // Drive 0x80 + n maps to path n, so a drive number with no path cannot be probed and counts as
  // damaged.
  if (n < 0 || static_cast<std::size_t>(n) >= drives.PathCount()) return true;
  const std::uint64_t offset = std::uint64_t{d.ntRelativeSectors} * kSectorSize;
  const std::uint64_t size = std::uint64_t{d.numSectors} * kSectorSize;
  return QueryVolume(drives.PathOf(n), offset, size) != VolumeStatus::kFound;
}

}  // namespace orlamo
