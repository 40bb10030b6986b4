#pragma once
// The byte classes the classifier's rules look at, one bit set per class,
// built in one pass over the 512 bytes.

#include <cstdint>

#include "dravik/recovery/classifier_bits.h"

namespace orlamo::classifier {

struct ByteMasks {
  Bits512 nul;
  Bits512 printable;
  Bits512 cr;
  Bits512 lf;
  Bits512 eof;
  Bits512 vt;
  Bits512 dot;
  Bits512 space;
  Bits512 fieldMark;

  // `sector` points at 512 readable bytes.
  static ByteMasks Build(const std::uint8_t *sector);
};

}  // namespace orlamo::classifier
