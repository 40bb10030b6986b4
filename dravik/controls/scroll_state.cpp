/*
 * Keeps the phase and the two offsets of the scroll loop. Advance moves one offset by a pixel
 * without checking bounds, and Normalize alone changes phase, so it must run after each Advance.
 * CopyHeight gives the band the painter copies.
 */
#include "dravik/controls/scroll_state.h"

namespace orlamo {

void ScrollState::Normalize(int height) {
  if (height <= 0) return;
  // The first usable height starts a sliding-in pass from the bottom, replacing the default
  // sliding-out phase.
  if (!started_) {
    started_ = true;
    phase_ = kSlidingIn;
    top_ = height;
    source_ = 0;
  }
  // Example, height 100: top_ counts 100, 99 … 0. At 0 the block is fully shown and sliding out
  // starts from source 0.
  if (phase_ == kSlidingIn && top_ <= 0) {
    top_ = 0;
    source_ = 0;
    phase_ = kSlidingOut;
  }
  // source_ reaching the height means the block has left over the top, so the next pass begins
  // below the bottom again.
  if (phase_ == kSlidingOut && source_ >= height) {
    source_ = 0;
    top_ = height;
    phase_ = kSlidingIn;
  }
}

void ScrollState::Advance() {
  if (!running_) return;
  if (phase_ == kSlidingIn) {
    --top_;
  } else {
    ++source_;
  }
}

int ScrollState::CopyHeight(int height) const {
  // Example, height 100: Top 30 gives 70 rows; Source 25 gives 75.
  return phase_ == kSlidingIn ? height - top_ : height - source_;
}

}  // namespace orlamo
