#pragma once
// Whether writing into a folder writes onto a given disk.

#include <set>
#include <string>
#include <sys/types.h>

namespace orlamo {

// The whole disks under block device `device` as sysfs folders: a
// partition stands for its disk, and a device-mapper or md device for the
// disks below it (its slaves). Empty when `sysRoot` knows no such device.
std::set<std::string> WholeDisksOf(dev_t device, const std::string &sysRoot = "/sys");

// True when the file system that holds `folder` lives on the disk that
// `devicePath` is, or is a partition of. A device path that is not a block
// device (a disk image) is never concerned; neither is a folder whose file
// system has no block device of its own (tmpfs, network file systems).
bool FolderIsOnDisk(const std::string &folder, const std::string &devicePath, const std::string &sysRoot = "/sys");

}  // namespace orlamo
