#pragma once
// Whether writing into a folder writes onto a given disk.

#include <set>
#include <string>
#include <sys/types.h>

namespace orlamo {

// The whole disks under block device `device` as sysfs folders: a
// partition stands for its disk, and a device-mapper or md device for the
// disks below it (its slaves). With `throughImages`, a loop device adds
// the file behind it (as ImageMark) and the disks that file lies on:
// writing into it writes onto them. Empty when `sysRoot` knows no such
// device.
std::set<std::string> WholeDisksOf(dev_t device, const std::string &sysRoot = "/sys", bool throughImages = false);

// How WholeDisksOf names a file behind a loop device.
std::string ImageMark(dev_t device, ino_t inode);

// True when the file system that holds `folder` lives on the disk that
// `devicePath` is, or is a partition of; for a disk image, when it is
// mounted from that image through a loop device. A folder whose file
// system has no block device of its own (tmpfs, network file systems) is
// never concerned.
bool FolderIsOnDisk(const std::string &folder, const std::string &devicePath, const std::string &sysRoot = "/sys");

}  // namespace orlamo
