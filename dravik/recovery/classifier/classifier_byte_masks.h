#pragma once
// The byte classes the classifier's rules look at, one bit set per class,
// built in one pass over the 512 bytes. Rarer bytes (dot, space, field
// mark) are looked at one by one where a rule needs them.

#include <cstdint>

#include "dravik/recovery/classifier/classifier_bits.h"

namespace orlamo::classifier {

// Instruction sets the builder can use; the best one the processor has is
// picked once at start.
enum class MaskIsa { kScalar, kSse2, kAvx2, kAvx512 };

struct ByteMasks {
  Bits512 nul;
  Bits512 printable;
  Bits512 cr;
  Bits512 lf;
  Bits512 eof;
  Bits512 vt;
  // NULs in the sector: most sectors have too few for 16-bit text.
  int nulCount;

  // `sector` points at 512 readable bytes.
  static ByteMasks Build(const std::uint8_t *sector);
  // Builds with the given instruction set, which must be Supported.
  static ByteMasks BuildWith(MaskIsa isa, const std::uint8_t *sector);
  static bool Supported(MaskIsa isa);
};

// Number of bytes outside 0x20 .. 0x7E among bytes[0 .. length).
int CountNonPrintable(const std::uint8_t *bytes, int length);

}  // namespace orlamo::classifier
