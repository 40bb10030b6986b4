#pragma once
// Classifies the sectors of one block and appends what they keep; shared
// by both passes.

#include <cstdint>

#include "dravik/recovery/recovery_output.h"
#include "dravik/recovery/sector_classifier.h"

namespace orlamo {

// False when the text file could not be opened.
bool SweepBlock(const std::uint8_t *block, std::uint32_t sectors, SectorClassifier &classifier,
                RecoveryOutput &output);

}  // namespace orlamo
