#pragma once
// The messages of a destination that cannot be written into as it is.

#include <string>

#include "dravik/recovery/window_side.h"
#include "platform/writable_folder.h"

namespace orlamo {

// A name in the destination that is not the pass's to write into.
void ShowNameRefusal(WindowSide &window, const std::string &path, NameRefusal refusal);

// The destination folder itself could not be opened.
void ShowDestinationUnusable(WindowSide &window, const std::string &folder, int error);

}  // namespace orlamo
