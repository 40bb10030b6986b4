#pragma once
// `dravik-recover list`: the drive tree as the drive page shows it.

#include <cstdio>

#include "dravik/disk/physical_drives.h"

namespace orlamo {

// Prints the tree, each item with its information lines and, for a
// partition whose volume cannot be recognised, the damaged-partition
// message. Returns the exit status.
int RunListCommand(PhysicalDrives &drives, int language, std::FILE *out, std::FILE *err);

}  // namespace orlamo
