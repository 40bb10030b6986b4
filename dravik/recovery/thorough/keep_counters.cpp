#include "dravik/recovery/thorough/keep_counters.h"

#include <algorithm>

#include "dravik/recovery/thorough/plain_tally.h"

namespace orlamo::thorough {
namespace {

// Shares as integer comparisons: part >= percent % of whole.
bool AtLeastPercent(std::uint32_t part, std::uint32_t whole, std::uint32_t percent) {
  return std::uint64_t{part} * 100 >= std::uint64_t{whole} * percent;
}
bool AtMostPercent(std::uint32_t part, std::uint32_t whole, std::uint32_t percent) {
  return std::uint64_t{part} * 100 <= std::uint64_t{whole} * percent;
}

constexpr std::uint32_t kShortRun = 64;
static_assert(kHeadCharacters <= kMostPlainTallied);

}  // namespace

std::size_t KeepCounters::AddPlain(const std::uint8_t *bytes, std::size_t length) {
  const std::size_t take = std::min<std::size_t>(length, kHeadCharacters - characters_);
  PlainTally tally;
  tally.previous1 = previous1_;
  tally.previous2 = previous2_;
  TallyPlain(bytes, take, tally);
  characters_ += static_cast<std::uint32_t>(take);
  whiteSpace_ += tally.whiteSpace;
  letters_ += tally.letters;
  nonSpace_ += tally.nonSpace;
  structure_ += tally.structure;
  previous1_ = tally.previous1;
  previous2_ = tally.previous2;
  return take;
}

bool KeepCounters::PassesCommonTests() const {
  return characters_ >= kMinimumCharacters && AtLeastPercent(whiteSpace_, characters_, 3) &&
         AtMostPercent(structure_, nonSpace_, 40);
}

bool KeepCounters::KeepsText8(bool seedRowFound) const {
  if (!seedRowFound || !PassesCommonTests() || !AtMostPercent(foreign_, characters_, 20)) return false;
  if (characters_ >= kShortRun) return true;
  return AtLeastPercent(letters_, nonSpace_, 70) && AtMostPercent(foreign_, characters_, 10);
}

bool KeepCounters::KeepsText16() const { return PassesCommonTests(); }

}  // namespace orlamo::thorough
