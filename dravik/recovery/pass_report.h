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

// The lines of the status box: the leading line when given, then current
// sector, text kB, document kB and elapsed time.
std::vector<std::string> BlockStatusLines(const PassState &state, long long currentSector,
                                          const std::optional<std::string> &leadingLine, int language);

void ShowBlockStatus(WindowSide &window, PassState &state, std::int64_t now, long long currentSector,
                     const std::optional<std::string> &leadingLine = std::nullopt);

// The closing report's text for the totals, the aborted flag and the folder.
std::string ClosingReportText(const PassState &state, const std::string &destinationFolder, int language);

void ShowClosingReport(WindowSide &window, const PassState &state, const std::string &destinationFolder);

}  // namespace orlamo
