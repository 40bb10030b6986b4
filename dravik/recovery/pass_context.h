#pragma once
// What a pass works with, and how it ended.

#include <string>

#include "dravik/disk/physical_drives.h"
#include "dravik/recovery/pass_clock.h"
#include "dravik/recovery/pass_state.h"
#include "dravik/recovery/window_side.h"

namespace orlamo {

struct PassContext {
  WindowSide &window;
  PassState &state;
  const PhysicalDrives &drives;
  // Ends with a separator; the file names follow it directly.
  std::string destinationFolder;
  PassClock clock = SystemSeconds;
};

enum class PassOutcome {
  kNothingSelected,
  kDeclined,       // No to the start question
  kRangeError,
  kCompleted,
  kAborted,
  kOutputFailed,   // the text file could not be opened: the program ends with status 1
};

}  // namespace orlamo
