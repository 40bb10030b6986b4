#pragma once
// The two in-place rewrites of the work area. Both leave the bytes past the
// rewritten part as they were, since later rules still read them.

#include <cstdint>

namespace orlamo::classifier {

// Moves the bytes that are not word-processor controls to the front of the
// 512-byte `work`, in order, and returns their number m. `original` holds the
// 512 bytes `work` had before, which stay in place from position m on.
int StripWordControls(std::uint8_t *work, const std::uint8_t *original);

// Drops the NUL bytes of work[0 .. n) to the front, then drops the
// non-printable stretches that 16-bit text leaves between its characters.
// Returns the number of bytes now at the front of `work`. 0 <= n <= 512.
int CompactWideText(std::uint8_t *work, int n);

}  // namespace orlamo::classifier
