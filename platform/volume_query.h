#pragma once
// Is there a file system in this byte range of a drive, and which?

#include <cstdint>
#include <string>

namespace orlamo {

enum class VolumeStatus {
  kFound,        // a known file system starts at the range
  kNone,         // readable, but no file system found
  kUnreadable,   // the drive or range could not be probed
};

struct VolumeIdentity {
  VolumeStatus status = VolumeStatus::kUnreadable;
  std::string type;     // libblkid's name when found: "vfat", "ntfs", "ext4", ...
  std::string version;  // libblkid's version text, "FAT32" for a vfat, often empty
};

// Probes [offset, offset + size) of the drive at `path`, opened read-only.
VolumeIdentity IdentifyVolume(const std::string &path, std::uint64_t offset, std::uint64_t size);

inline VolumeStatus QueryVolume(const std::string &path, std::uint64_t offset, std::uint64_t size) {
  return IdentifyVolume(path, offset, size).status;
}

}  // namespace orlamo
