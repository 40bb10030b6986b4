#include "dravik/recovery/thorough/keep_counters.h"

#include <algorithm>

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

}  // namespace

std::size_t KeepCounters::AddPlain(const std::uint8_t *bytes, std::size_t length) {
  const std::size_t take = std::min<std::size_t>(length, kHeadCharacters - characters_);
  // Without branches on the byte: spaces and letters come at random.
  std::uint32_t whiteSpace = 0, letters = 0, structure = 0;
  std::uint32_t previous1 = previous1_, previous2 = previous2_;
  for (std::size_t k = 0; k < take; ++k) {
    const std::uint32_t b = bytes[k];
    const bool space = b == ' ' || b == '\t';
    const bool letter = ((b | 0x20) - 'a') < 26;
    const bool repeats = b == previous2 || b == previous1 + 1 || b == previous2 + 1;
    whiteSpace += space;
    letters += letter;
    structure += !space && repeats;
    previous2 = space ? previous2 : previous1;
    previous1 = space ? previous1 : b;
  }
  characters_ += static_cast<std::uint32_t>(take);
  whiteSpace_ += whiteSpace;
  nonSpace_ += static_cast<std::uint32_t>(take) - whiteSpace;
  letters_ += letters;
  structure_ += structure;
  previous1_ = previous1;
  previous2_ = previous2;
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
