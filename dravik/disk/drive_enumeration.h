#pragma once
// Builds the drive tree from the disks' master boot records and the chains
// of extended boot records.

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "dravik/disk/drive_tree.h"
#include "dravik/disk/physical_drives.h"

namespace orlamo {

// An extended boot record chain is followed at most this many links, so a
// chain that points back into itself ends.
constexpr int kMaxExtendedLinks = 50;

struct EnumerationResult {
  DriveTree tree;
  int diskCount = 0;
  // Set when a boot record could not be read; the tree holds what was found
  // before it.
  std::optional<std::string> failure;
  // Disks (1, 2, ...) whose GUID tables hold more partitions than are
  // listed, and how many more.
  struct LeftOut {
    int disk;
    std::size_t partitions;
  };
  std::vector<LeftOut> gptLeftOut;
};

// Opens drives 0, 1, ... until one fails and lists them and their partitions.
EnumerationResult EnumerateDrives(PhysicalDrives &drives);

}  // namespace orlamo
