#pragma once
// What a pass checks and opens before it reads its first block.

#include <optional>
#include <string>

#include "dravik/recovery/pass_context.h"

namespace orlamo {

// Checks the destination folder against the disk at `devicePath`, asking or
// refusing as the pass's policy says. Nothing when the pass may write
// there; otherwise kSameDisk, its message already shown.
std::optional<PassOutcome> CheckDestinationDisk(PassContext &pass, const std::string &devicePath);

}  // namespace orlamo
