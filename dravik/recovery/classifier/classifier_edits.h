#pragma once
// The two in-place rewrites of the work area. Both leave the bytes past the
// rewritten part as they were, since later rules still read them.

#include <cstdint>

namespace orlamo::classifier {

// Moves the bytes that are not word-processor controls to the front of the
// 512-byte `work`, in order, and returns their number m. `original` holds the
// 512 bytes `work` had before, which stay in place from position m on.
int StripWordControls(std::uint8_t *work, const std::uint8_t *original);

// The two ways StripWordControls works: 16 bytes at a time on any
// processor, and 64 at a time with AVX-512 byte compression where
// StripCompressSupported(). Both give the same bytes.
int StripWordControlsPortable(std::uint8_t *work, const std::uint8_t *original);
int StripWordControlsCompress(std::uint8_t *work, const std::uint8_t *original);
bool StripCompressSupported();

// Drops the NUL bytes of work[0 .. n) to the front, then drops the
// non-printable stretches that 16-bit text leaves between its characters.
// Returns the number of bytes now at the front of `work`. 0 <= n <= 512.
int CompactWideText(std::uint8_t *work, int n);

// Its second step, on the NUL-free text[0 .. k) followed by at least 20 zero
// bytes: writes what is left to `out` and returns its length.
int DropWideGaps(const std::uint8_t *text, int k, std::uint8_t *out);

}  // namespace orlamo::classifier
