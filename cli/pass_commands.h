#pragma once
// `dravik-recover safe` and `dravik-recover range`.

#include <optional>
#include <string>

#include "cli/terminal_window.h"
#include "dravik/disk/physical_drives.h"

namespace orlamo {

struct PassRequest {
  std::string destination;  // as given; checked before anything is read
  TerminalOptions terminal;
  bool thorough = false;  // text runs in files of their own with an index, instead of the two files
  bool allowSameDisk = false;  // write into a folder on the disk being read
  bool readDocuments = true;   // thorough mode: documents read as their readers see them
  bool resume = false;         // go on from an interrupted pass's checkpoint
};

// The whole-disk pass on "Hard disk 0x8<disk>".
int RunSafeCommand(PhysicalDrives &drives, int disk, const PassRequest &request);

// The range pass on the tree item with text `itemText`; start and end
// default to the values the drive information gives.
int RunRangeCommand(PhysicalDrives &drives, const std::string &itemText, const std::optional<std::string> &start,
                    const std::optional<std::string> &end, const PassRequest &request);

}  // namespace orlamo
