#pragma once
// A disk image or block device opened read-only. Nothing here ever opens a
// device for writing: a disk being rescued must not be written.

#include <memory>
#include <string>

#include "platform/block_device.h"

namespace orlamo {

// Why a path that opened is still no disk.
enum class NotADisk {
  kNone,
  kDirectory,
  kOtherKind,        // a FIFO, socket or character device
  kUnderOneSector,   // an empty image, or one shorter than 512 bytes
};

struct OpenResult {
  std::unique_ptr<BlockDevice> device;  // null on failure
  int error = 0;                        // errno of the failed open
  NotADisk notADisk = NotADisk::kNone;  // set when the path opened but is no disk
};

// Opens `path` with O_DIRECT where the device takes it, buffered otherwise.
// Only block devices and regular files of at least one sector are disks.
// The open itself never waits, so a FIFO given as a disk is refused at once.
OpenResult OpenRawDevice(const std::string &path);

}  // namespace orlamo
