#pragma once
// What the information list and the two range edits show for a selected
// disk or partition.

#include <string>
#include <vector>

#include "dravik/disk/drive_descriptor.h"
#include "dravik/disk/physical_drives.h"

namespace orlamo {

struct DriveInformation {
  std::vector<std::string> lines;  // capacity, drive, sectors, first sector
  std::string rangeStart;          // default of the "RelativeNt Sector" edit
  std::string rangeEnd;            // default of the "End Sector" edit
};

// Size in units of 2,040 sectors, shown as megabytes.
constexpr std::uint64_t CapacityUnits(std::uint64_t numSectors) { return std::uint64_t{numSectors} * 5 / 10200; }

DriveInformation DescribeDrive(const DriveDescriptor &d, int language);

// True for a partition whose byte range holds no file system that can be
// recognised (or cannot be probed): the damaged-partition case. Disks are
// never queried.
bool PartitionLooksDamaged(const PhysicalDrives &drives, const DriveDescriptor &d);

}  // namespace orlamo
