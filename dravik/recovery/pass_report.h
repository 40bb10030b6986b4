#pragma once
// The status box after each block and the message box at the end of a pass.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "dravik/recovery/pass_state.h"
#include "dravik/recovery/window_side.h"

namespace orlamo {

// Stores the elapsed hours, minutes and seconds in the state.
void UpdateElapsed(PassState &state, std::int64_t now);

// The lines of the status box after the progress: the current sector, the
// pass's own lines (kilobytes of each kind, runs) and the elapsed time.
std::vector<std::string> BlockStatusLines(const PassState &state, long long currentSector,
                                          const std::vector<std::string> &passLines, int language);

// The classic closing report's text for the totals and the folder: the
// completed form only for a pass that read all it was to read.
std::string ClosingReportText(const PassState &state, bool completed, const std::string &destinationFolder,
                              int language);

}  // namespace orlamo
