#pragma once
// What to tell a person about a disk that cannot be read.

#include <optional>
#include <string>

#include "dravik/disk/physical_drives.h"

namespace orlamo {

// Why `path` is no disk (a directory, a FIFO, under one sector), or, when
// it could not be opened for lack of rights, that and what to do; in the
// language. Nothing for other open failures, which the caller words itself.
std::optional<std::string> DriveOpenProblem(const std::string &path, const OpenResult &opened, int language);

// When opening drives 0, 1, ... stopped after `opened` of them at a drive
// that exists but is no disk or may not be opened: the text above for it.
std::optional<std::string> DriveOpenProblem(const PhysicalDrives &drives, int opened, int language);

}  // namespace orlamo
