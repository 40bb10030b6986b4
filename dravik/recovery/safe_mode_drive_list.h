#pragma once
// The drive tree of safe mode: the physical disks only.

#include <string>

#include "dravik/disk/physical_drives.h"
#include "dravik/recovery/window_side.h"

namespace orlamo {

// "Hard disk 0x80" for disk 0, and so on.
std::string SafeModeDiskText(int disk);

// The tree with "Physical Drives" and one "Hard disk 0x8n" item per disk
// that opens, stopping at the first that does not.
DriveTree SafeModeDriveTree(PhysicalDrives &drives);

// Shows that tree and the texts that say ranges do not apply, and says why
// the list ends early when a disk could not be opened for lack of rights.
void BuildSafeModeDriveList(PhysicalDrives &drives, WindowSide &window);

}  // namespace orlamo
