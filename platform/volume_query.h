#pragma once
// Is there a file system in this byte range of a drive?

#include <cstdint>
#include <string>

namespace orlamo {

enum class VolumeStatus {
  kFound,        // a known file system starts at the range
  kNone,         // readable, but no file system found
  kUnreadable,   // the drive or range could not be probed
};

// Probes [offset, offset + size) of the drive at `path`, opened read-only.
VolumeStatus QueryVolume(const std::string &path, std::uint64_t offset, std::uint64_t size);

}  // namespace orlamo
