#pragma once
// The normal-mode pass: the range typed into the two edits, within the
// selected disk or partition, and a little beyond it.

#include <cstdint>
#include <optional>

#include "dravik/recovery/pass_context.h"

namespace orlamo {

// 64-bit for GPT partitions; an MBR item's plan always fits 32 bits.
struct RangePlan {
  std::uint64_t start = 0;
  std::uint64_t count = 0;  // sectors the percentage refers to
};

// The range checks: nothing when the texts or limits are out of range. The
// texts of an MBR item must fit 32 bits, those of a GPT item 64.
std::optional<RangePlan> PlanRange(const DriveDescriptor &item, std::string_view startText,
                                   std::string_view endText);

PassOutcome RunRangePass(PassContext &pass);

}  // namespace orlamo
