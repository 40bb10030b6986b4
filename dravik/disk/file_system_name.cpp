/*
 * Maps the prober's verdict on a volume to the name a GPT partition is listed under. FAT volumes
 * are named by their version, known types through a fixed table, other types by the prober's own
 * string, and a volume not found as "Unknown".
 */
#include "dravik/disk/file_system_name.h"

#include <string_view>

namespace orlamo {
namespace {

struct KnownName {
  std::string_view probed;
  std::string_view shown;
};

// Probed type strings are matched exactly, case included, so each must stay spelled as the prober
// reports it.
constexpr KnownName kKnownNames[] = {
    {"ntfs", "NTFS"},       {"exfat", "exFAT"},        {"ext2", "ext2"},         {"ext3", "ext3"},
    {"ext4", "ext4"},       {"btrfs", "Btrfs"},        {"xfs", "XFS"},           {"f2fs", "F2FS"},
    {"jfs", "JFS"},         {"reiserfs", "ReiserFS"},  {"nilfs2", "NILFS2"},     {"hfs", "HFS"},
    {"hfsplus", "HFS+"},    {"apfs", "APFS"},          {"iso9660", "ISO 9660"},  {"udf", "UDF"},
    {"refs", "ReFS"},       {"swap", "Linux swap"},    {"squashfs", "SquashFS"}, {"zfs_member", "ZFS"},
    {"crypto_LUKS", "LUKS"}, {"BitLocker", "BitLocker"}, {"LVM2_member", "LVM2"}, {"linux_raid_member", "Linux RAID"},
};

std::string FatName(const std::string &version) {
  // Any other version, an empty one included, collapses to plain "FAT".
  if (version == "FAT12" || version == "FAT16" || version == "FAT32") return version;
  return "FAT";
}

}  // namespace

std::string FileSystemName(const VolumeIdentity &volume) {
  if (volume.status != VolumeStatus::kFound || volume.type.empty()) return "Unknown";
  if (volume.type == "vfat") return FatName(volume.version);
  for (const KnownName &known : kKnownNames)
    if (known.probed == volume.type) return std::string(known.shown);
  return volume.type;
}

}  // namespace orlamo
