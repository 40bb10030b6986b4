/*
 * Opens drive n from the n-th path through the opener. It stores the device, or an empty slot, in
 * the handle table and keeps how the open went for messages.
 */
#include "dravik/disk/physical_drives.h"

#include <cerrno>

#include "dravik/disk/drive_descriptor.h"
#include "platform/drive_list.h"

namespace orlamo {

bool PhysicalDrives::OpenPhysicalDrive(int n) {
  if (n < 0 || static_cast<std::size_t>(n) >= kMaxDrives) return false;
  const auto drive = static_cast<std::uint16_t>(kFirstDriveNumber + n);
  if (static_cast<std::size_t>(n) >= paths_.size()) {
    handles_.Store(drive, nullptr);
    // A drive with no path reads as ENOENT, an ordinary failure that ends the loop in
    // OpenDrivesUntilFailure.
    lastOpen_ = {nullptr, ENOENT, NotADisk::kNone};
    return false;
  }
  OpenResult opened = opener_(paths_[static_cast<std::size_t>(n)]);
  lastOpen_ = {nullptr, opened.error, opened.notADisk};
  const bool ok = opened.device != nullptr;
  handles_.Store(drive, std::move(opened.device));
  return ok;
}

int OpenDrivesUntilFailure(PhysicalDrives &drives) {
  int n = 0;
  while (drives.OpenPhysicalDrive(n)) ++n;
  return n;
}

}  // namespace orlamo
