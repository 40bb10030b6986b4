#pragma once
// What a pass works with, and how it ended.

#include <functional>
#include <string>

#include "dravik/disk/physical_drives.h"
#include "dravik/recovery/pass_clock.h"
#include "dravik/recovery/pass_state.h"
#include "dravik/recovery/window_side.h"
#include "platform/folder_on_disk.h"
#include "platform/held_folder.h"

namespace orlamo {

// What a pass does when the destination folder is on the disk it reads.
enum class SameDiskPolicy {
  kAsk,     // a Yes/No question through the window
  kRefuse,  // a message, and the pass does not start
  kAllow,
};

// Whether writing into `folder` writes onto the disk at `devicePath`.
using SameDiskProbe = std::function<bool(const std::string &folder, const std::string &devicePath)>;

// Opens the destination folder once for the whole pass.
using DestinationOpener = std::function<FolderOpening(const std::string &folder)>;

struct PassContext {
  WindowSide &window;
  PassState &state;
  const PhysicalDrives &drives;
  // Ends with a separator; the file names follow it directly.
  std::string destinationFolder;
  PassClock clock = SystemSeconds;
  // Paces the output's writes: at least one a second.
  PassClock writeClock = SystemSeconds;
  SameDiskPolicy sameDisk = SameDiskPolicy::kAsk;
  // Reading starts here when it lies past the first sector of what is
  // read: a pass that goes on where an earlier one stopped. The sectors
  // before it count as read.
  std::uint64_t startSector = 0;
  // A thorough pass reads the documents it finds (office files, PDF, mail
  // ...) as their readers see them; without, it keeps text runs only.
  bool readDocuments = true;
  // Go on from the checkpoint of the map in the destination, with the
  // output as it was then, instead of starting afresh.
  bool resume = false;
  SameDiskProbe onSameDisk = [](const std::string &folder, const std::string &devicePath) {
    return FolderIsOnDisk(folder, devicePath);
  };
  DestinationOpener openDestination = [](const std::string &folder) { return HeldFolder::Open(folder); };
};

enum class PassOutcome {
  kNothingSelected,
  kDeclined,       // No to the start question
  kRangeError,
  kCompleted,
  kAborted,
  kOutputFailed,    // an output file could not be opened or written: the program ends with status 1
  kDestinationBusy, // another pass writes into the destination folder
  kSameDisk,        // the destination is on the disk being read, and that was not allowed
  kForeignIndex,    // the destination holds something the pass may not write into (an index.tsv no thorough
                    // pass wrote, another user's file or folder): left alone
  kDiskGone,        // the disk stopped answering or changed its size: the pass ended early
  kCannotResume,    // --resume without a map of this disk and its output in the destination
};

}  // namespace orlamo
