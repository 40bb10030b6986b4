#include "splash/fade_sequence.h"

#include <cmath>

namespace orlamo {

std::optional<std::uint8_t> FadeSequence::Tick() {
  if (step_ > kLastStep) return std::nullopt;
  step_ += 4;
  level_ += step_ / 100;
  // The alpha is one byte; it never reaches the wrap within the fixed ticks.
  const auto alpha = static_cast<std::uint8_t>(level_ + 10);
  hidden_ *= 1.0 - alpha / 255.0;
  return alpha;
}

int FadeTickDeadlineMs(int tick) { return static_cast<int>(std::lround(tick * kFadeTickMs)); }

}  // namespace orlamo
