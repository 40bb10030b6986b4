/*
 * Counts a run's head and judges from the counts whether the run is kept as text. Add and AddPlain
 * fill the counters up to 4096 characters, and KeepsText8 or KeepsText16 then apply percentage
 * tests.
 */
#include "dravik/recovery/thorough/keep_counters.h"

#include <algorithm>

namespace orlamo::thorough {
namespace {

// Shares as integer comparisons: part >= percent % of whole.
bool AtLeastPercent(std::uint32_t part, std::uint32_t whole, std::uint32_t percent) {
  // Widened so part * 100 cannot overflow: 3 spaces in 100 characters gives 300 >= 300, which
  // passes 3%.
  return std::uint64_t{part} * 100 >= std::uint64_t{whole} * percent;
}
bool AtMostPercent(std::uint32_t part, std::uint32_t whole, std::uint32_t percent) {
  return std::uint64_t{part} * 100 <= std::uint64_t{whole} * percent;
}

constexpr std::uint32_t kShortRun = 64;
static_assert(kHeadCharacters <= kMostPlainTallied);

}  // namespace

std::size_t KeepCounters::AddPlain(const std::uint8_t *bytes, std::size_t length) {
  // Takes no more than the room left in the head, which also keeps each call within TallyPlain's
  // 4096-byte limit.
  const std::size_t take = std::min<std::size_t>(length, kHeadCharacters - characters_);
  TallyPlain(bytes, take, tally_);
  characters_ += static_cast<std::uint32_t>(take);
  return take;
}

bool KeepCounters::PassesCommonTests() const {
  return characters_ >= kMinimumCharacters && AtLeastPercent(tally_.whiteSpace, characters_, 3) &&
         AtMostPercent(tally_.structure, tally_.nonSpace, 40);
}

bool KeepCounters::KeepsText8(bool seedRowFound) const {
  if (!seedRowFound || !PassesCommonTests() || !AtMostPercent(foreign_, characters_, 20)) return false;
  // A run of 64 characters or more needs only the tests above. A shorter one also needs 70%
  // letters among non-space symbols and at most 10% foreign.
  if (characters_ >= kShortRun) return true;
  return AtLeastPercent(tally_.letters, tally_.nonSpace, 70) && AtMostPercent(foreign_, characters_, 10);
}

bool KeepCounters::KeepsText16() const { return PassesCommonTests(); }

}  // namespace orlamo::thorough
