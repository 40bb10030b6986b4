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

// In three loops, two of which the compiler turns into vector code: the
// counts of white space and letters, the non-space symbols gathered, and
// the structure test over them.
std::size_t KeepCounters::AddPlain(const std::uint8_t *bytes, std::size_t length) {
  const std::size_t take = std::min<std::size_t>(length, kHeadCharacters - characters_);
  std::uint32_t whiteSpace = 0, letters = 0;
  for (std::size_t k = 0; k < take; ++k) {
    const std::uint8_t b = bytes[k];
    whiteSpace += (b == ' ') | (b == '\t');
    letters += static_cast<std::uint8_t>((b | 0x20) - 'a') < 26;
  }
  std::uint8_t symbols[kHeadCharacters];
  std::size_t n = 0;
  for (std::size_t k = 0; k < take; ++k) {
    symbols[n] = bytes[k];
    n += (bytes[k] != ' ') & (bytes[k] != '\t');
  }
  characters_ += static_cast<std::uint32_t>(take);
  whiteSpace_ += whiteSpace;
  nonSpace_ += static_cast<std::uint32_t>(n);
  letters_ += letters;
  // The first two symbols look back at those before the stretch.
  std::size_t i = 0;
  for (; i < n && i < 2; ++i) {
    const std::uint32_t symbol = symbols[i];
    if (symbol == previous2_ || symbol == previous1_ + 1 || symbol == previous2_ + 1) ++structure_;
    previous2_ = previous1_;
    previous1_ = symbol;
  }
  // Plain bytes are 09-7E: adding 1 cannot wrap.
  std::uint32_t structure = 0;
  for (; i < n; ++i) {
    const std::uint8_t symbol = symbols[i];
    structure += (symbol == symbols[i - 2]) | (symbol == symbols[i - 1] + 1) | (symbol == symbols[i - 2] + 1);
  }
  structure_ += structure;
  if (n >= 2) {
    previous2_ = symbols[n - 2];
    previous1_ = symbols[n - 1];
  }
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
