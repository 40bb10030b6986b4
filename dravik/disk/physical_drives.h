#pragma once
// Physical drive n is the n-th path of the drive list; opening it fills slot
// 0x80 + n of the handle table.

#include <functional>
#include <string>
#include <vector>

#include "dravik/disk/drive_handle_table.h"
#include "platform/raw_device.h"

namespace orlamo {

using DeviceOpener = std::function<OpenResult(const std::string &path)>;

class PhysicalDrives {
 public:
  explicit PhysicalDrives(std::vector<std::string> paths, DeviceOpener opener = OpenRawDevice)
      : paths_(std::move(paths)), opener_(std::move(opener)) {}

  // Opens drive n (0 to 9) read-only and stores it in slot 0x80 + n, also
  // when the open fails (the slot is then empty). False when it failed.
  bool OpenPhysicalDrive(int n);

  BlockDevice *Device(std::uint16_t drive) const { return handles_.Device(drive); }
  const DriveHandleTable &Handles() const { return handles_; }
  const std::string &PathOf(int n) const { return paths_[static_cast<std::size_t>(n)]; }
  std::size_t PathCount() const { return paths_.size(); }
  // errno of the last failed open, for the caller's message.
  int LastOpenError() const { return lastOpen_.error; }
  // How the last open went: its errno, or why the path is no disk.
  const OpenResult &LastOpen() const { return lastOpen_; }

 private:
  std::vector<std::string> paths_;
  DeviceOpener opener_;
  DriveHandleTable handles_;
  OpenResult lastOpen_;  // without its device, which the table holds
};

// Opens drives 0, 1, 2, ... until the first that fails; returns how many opened.
int OpenDrivesUntilFailure(PhysicalDrives &drives);

}  // namespace orlamo
