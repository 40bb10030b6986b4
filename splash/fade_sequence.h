#pragma once
// The fade of the splash picture. Each tick blends the picture once more
// over what the window showed before, with a constant alpha that grows
// slowly; the ticks and their alphas are fixed, so the fade always looks
// and lasts the same.

#include <cstdint>
#include <optional>

namespace orlamo {

// One tick of the system timer the fade was made for: 1/64 s.
inline constexpr double kFadeTickMs = 15.625;

class FadeSequence {
 public:
  // The alpha of the next blend (0 to 255), or nothing when this tick ends
  // the fade.
  std::optional<std::uint8_t> Tick();

  // How much of the picture shows after the blends so far: 1 minus the
  // product of (1 - alpha / 255) over them.
  double Opacity() const { return 1.0 - hidden_; }

 private:
  static constexpr int kFirstStep = 45;
  static constexpr int kLastStep = 210;

  int step_ = kFirstStep;
  int level_ = 0;
  double hidden_ = 1.0;
};

// Milliseconds from the start of the fade to tick n (1-based), rounded.
int FadeTickDeadlineMs(int tick);

}  // namespace orlamo
