/*
 * Checks FileSystemName, which turns a prober's VolumeIdentity into a display name. vfat is named
 * by its FAT version, or plain FAT without one, and known types get their usual spelling. Other
 * types keep the prober's own name, and an empty type or any status but kFound gives Unknown.
 */
#include "dravik/disk/file_system_name.h"

#include <gtest/gtest.h>

namespace orlamo {
namespace {

struct NameCase {
  VolumeIdentity volume;
  const char *name;
};

TEST(FileSystemNameTest, NamesAsTheMbrTableOrByTheirUsualName) {
  const NameCase cases[] = {
      {{VolumeStatus::kFound, "vfat", "FAT12"}, "FAT12"},
      {{VolumeStatus::kFound, "vfat", "FAT16"}, "FAT16"},
      {{VolumeStatus::kFound, "vfat", "FAT32"}, "FAT32"},
      {{VolumeStatus::kFound, "vfat", ""}, "FAT"},
      {{VolumeStatus::kFound, "ntfs", ""}, "NTFS"},
      {{VolumeStatus::kFound, "exfat", "1.0"}, "exFAT"},
      {{VolumeStatus::kFound, "ext4", "1.0"}, "ext4"},
      {{VolumeStatus::kFound, "btrfs", ""}, "Btrfs"},
      {{VolumeStatus::kFound, "xfs", ""}, "XFS"},
      {{VolumeStatus::kFound, "hfsplus", ""}, "HFS+"},
      // Not in the list: the prober's own name rather than a wrong one.
      {{VolumeStatus::kFound, "minix", "3"}, "minix"},
      {{VolumeStatus::kFound, "", ""}, "Unknown"},
      {{VolumeStatus::kNone, "", ""}, "Unknown"},
      {{VolumeStatus::kUnreadable, "ext4", ""}, "Unknown"},
  };
  for (const NameCase &c : cases) {
    // The trace shows type and version, e.g. "vfat/FAT16".
    SCOPED_TRACE(c.volume.type + "/" + c.volume.version);
    EXPECT_EQ(FileSystemName(c.volume), c.name);
  }
}

}  // namespace
}  // namespace orlamo
