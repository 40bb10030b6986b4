#pragma once
// The name a GPT partition is listed under: the file system found in it.

#include <string>

#include "platform/volume_query.h"

namespace orlamo {

// FAT12, FAT16, FAT32 and NTFS as the MBR type table spells them, the usual
// name of other file systems ("exFAT", "ext4", "Btrfs", "XFS", ...), the
// prober's own name for one not in the list, "Unknown" where none was found.
std::string FileSystemName(const VolumeIdentity &volume);

}  // namespace orlamo
