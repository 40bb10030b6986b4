#pragma once
// A disk image or block device opened read-only. Nothing here ever opens a
// device for writing: a disk being rescued must not be written.

#include <memory>
#include <string>

#include "platform/block_device.h"

namespace orlamo {

struct OpenResult {
  std::unique_ptr<BlockDevice> device;  // null on failure
  int error = 0;                        // errno of the failed open
};

// Opens `path` with O_DIRECT where the device takes it, buffered otherwise.
OpenResult OpenRawDevice(const std::string &path);

}  // namespace orlamo
