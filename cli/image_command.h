#pragma once
// `dravik-recover image`: a failing disk copied first, by GNU ddrescue,
// into an image with its map beside it, so that the passes read the copy
// and the disk is read only as much as ddrescue must.

#include <string>

#include "cli/terminal_window.h"
#include "dravik/disk/physical_drives.h"

namespace orlamo {

struct ImageRequest {
  int disk = 0;
  std::string image;  // the map goes beside it as IMAGE.map
  TerminalOptions terminal;
  bool allowSameDisk = false;
};

int RunImageCommand(const PhysicalDrives &drives, const ImageRequest &request);

// The sectors a ddrescue map does not mark as read, as unreadable: opens
// each drive through `mapFile`. False, with a message, when the map cannot
// be read.
bool OpenThroughMap(const std::string &mapFile, DeviceOpener &opener, std::FILE *err);

}  // namespace orlamo
