#pragma once
// What the file system under an open folder can do that a writer must know:
// whether it keeps owners and modes at all, and its limits.

#include "platform/writable_folder.h"

namespace orlamo {

struct FileSystemTraits {
  // FAT, exFAT, NTFS and file systems in user space show the same owner
  // and mode on every file, whatever a user did: checks of who made a name
  // mean nothing there.
  bool keepsOwners = true;
  FileSystemLimits limits;
};

// The traits of the file system that holds the open folder `fd`.
FileSystemTraits TraitsOfFolder(int fd);

}  // namespace orlamo
