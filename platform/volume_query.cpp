#include "platform/volume_query.h"

#include <blkid/blkid.h>
#include <fcntl.h>
#include <unistd.h>

namespace orlamo {

VolumeStatus QueryVolume(const std::string &path, std::uint64_t offset, std::uint64_t size) {
  if (size == 0) return VolumeStatus::kNone;
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return VolumeStatus::kUnreadable;
  VolumeStatus status = VolumeStatus::kUnreadable;
  if (blkid_probe probe = blkid_new_probe()) {
    if (blkid_probe_set_device(probe, fd, static_cast<blkid_loff_t>(offset), static_cast<blkid_loff_t>(size)) == 0) {
      blkid_probe_enable_superblocks(probe, 1);
      blkid_probe_set_superblocks_flags(probe, BLKID_SUBLKS_TYPE);
      const int rc = blkid_do_safeprobe(probe);
      status = rc == 0 ? VolumeStatus::kFound : rc == 1 ? VolumeStatus::kNone : VolumeStatus::kUnreadable;
    }
    blkid_free_probe(probe);
  }
  ::close(fd);
  return status;
}

}  // namespace orlamo
