/*
 * Asks libblkid whether a known file system's superblock starts at a byte range of a file or
 * drive. IdentifyVolume opens the path read-only and restricts a probe to the range. Probe then
 * turns libblkid's answer into a VolumeIdentity.
 */
#include "platform/volume_query.h"

#include <blkid/blkid.h>
#include <fcntl.h>
#include <unistd.h>

namespace orlamo {
namespace {

std::string Value(blkid_probe probe, const char *name) {
  const char *data = nullptr;
  // A value libblkid does not report comes back as an empty string, never a null pointer.
  if (blkid_probe_lookup_value(probe, name, &data, nullptr) != 0 || data == nullptr) return {};
  return data;
}

VolumeIdentity Probe(blkid_probe probe) {
  blkid_probe_enable_superblocks(probe, 1);
  blkid_probe_set_superblocks_flags(probe, BLKID_SUBLKS_TYPE | BLKID_SUBLKS_VERSION);
  const int rc = blkid_do_safeprobe(probe);
  // 1 means nothing was found; any other non-zero result becomes kUnreadable.
  if (rc != 0) return VolumeIdentity{rc == 1 ? VolumeStatus::kNone : VolumeStatus::kUnreadable, {}, {}};
  return VolumeIdentity{VolumeStatus::kFound, Value(probe, "TYPE"), Value(probe, "VERSION")};
}

}  // namespace

VolumeIdentity IdentifyVolume(const std::string &path, std::uint64_t offset, std::uint64_t size) {
  // An empty range is kNone without opening anything, so even a missing path is not kUnreadable
  // here.
  if (size == 0) return VolumeIdentity{VolumeStatus::kNone, {}, {}};
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return VolumeIdentity{};
  // Stays kUnreadable when the probe cannot be made or limited to the range.
  VolumeIdentity identity;
  if (blkid_probe probe = blkid_new_probe()) {
    if (blkid_probe_set_device(probe, fd, static_cast<blkid_loff_t>(offset), static_cast<blkid_loff_t>(size)) == 0)
      identity = Probe(probe);
    blkid_free_probe(probe);
  }
  ::close(fd);
  return identity;
}

}  // namespace orlamo
