#pragma once
// Which paths stand for physical drives 0, 1, 2, ...

#include <string>
#include <vector>

namespace orlamo {

// Drive numbers 0x80 to 0x89: never more than ten drives.
constexpr std::size_t kMaxDrives = 10;

// Paths given on the command line are the drives, in that order; without
// them, the machine's whole disks. At most kMaxDrives either way.
std::vector<std::string> DrivePaths(const std::vector<std::string> &given);

// Whole disks under `sysBlock` (normally /sys/block) that have a backing
// device, sorted by name, as /dev paths: ram*, zram* and unbound loop* are
// left out.
std::vector<std::string> MachineDiskPaths(const std::string &sysBlock = "/sys/block");

}  // namespace orlamo
