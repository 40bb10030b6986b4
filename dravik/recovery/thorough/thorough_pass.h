#pragma once
// Thorough mode: the disk read as text runs, each kept run in its own file
// with an index of where it lay. Over the whole selected disk from its first
// sector (as safe mode) or over the selected item's range (as normal mode),
// with the status box, Stop and closing report of the classic passes.

#include <cstdint>
#include <string>

#include "dravik/recovery/pass_context.h"
#include "dravik/recovery/pass_state.h"

namespace orlamo::thorough {

PassOutcome RunThoroughDiskPass(PassContext &pass);

// The range comes from the window's range texts, checked as the range pass
// checks them; the start question is the caller's.
PassOutcome RunThoroughRangePass(PassContext &pass);

// The closing report: runs, kilobytes and the folder, completed or stopped.
std::string ThoroughReportText(bool aborted, std::uint64_t runs, std::uint64_t bytes, const std::string &folder,
                               int language);

}  // namespace orlamo::thorough
