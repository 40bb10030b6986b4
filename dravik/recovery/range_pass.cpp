#include "dravik/recovery/range_pass.h"

#include <algorithm>

#include "dravik/recovery/classic_work.h"
#include "dravik/recovery/range_text.h"
#include "dravik/recovery/runner/pass_runner.h"

namespace orlamo {

std::optional<RangePlan> PlanRange(const DriveDescriptor &item, std::string_view startText,
                                   std::string_view endText) {
  // An MBR's entries hold 32 bits, in 512-byte sectors, or in 4096-byte
  // ones on a 4Kn disk, whose items then reach past 2^32 of ours.
  const std::uint64_t itemEnd = item.ntRelativeSectors + item.numSectors;
  const std::uint64_t largest =
      item.table == PartitionTable::kGpt ? UINT64_MAX : std::max<std::uint64_t>(UINT32_MAX, itemEnd);
  const std::optional<std::uint64_t> start = ParseRangeText(startText, largest);
  const std::optional<std::uint64_t> end = ParseRangeText(endText, largest);
  if (!start || !end || *end == 0) return std::nullopt;
  if (*start < item.ntRelativeSectors || *end > item.numSectors) return std::nullopt;
  if (*start == item.ntRelativeSectors) return RangePlan{*start, *end};
  // An end below the start would give a count that wraps to nearly every
  // sector number: a pass that runs over the rest of the disk until stopped.
  if (*end < *start) return std::nullopt;
  return RangePlan{*start, *end - *start};
}

PassOutcome RunRangePass(PassContext &pass) {
  ClassicWork work(pass.state, pass.writeClock, ClassicWork::FailedBlockUse::kClassified, kClassicOverrun);
  return RunPass(pass, PassScope::kRange, work);
}

}  // namespace orlamo
