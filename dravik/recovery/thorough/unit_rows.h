#pragma once
// A quick look for rows of 16-bit text units. A row of 20 units in either
// byte order needs 20 possible high bytes two apart, and a high byte 00
// needs a low byte that is not 00: most disk bytes, 8-bit text included,
// fail that long before 20. Positions ruled out here start no row, so the
// exact unit rules need not look at them.

#include <cstddef>
#include <cstdint>

namespace orlamo::thorough {

// The span of one row of 20 units.
inline constexpr std::size_t kRowBytes = 40;

// A byte that can be the high byte of a text unit whose other byte is
// `before` (little-endian) or `after` (big-endian): the simple rule the
// masks of NextPossibleRow follow.
bool MayBeUnitHighByte(std::uint8_t before, std::uint8_t self, std::uint8_t after);

// The first position q >= from where bytes q, q+2, ..., q+38 all pass
// MayBeUnitHighByte (so a big-endian row may start at q, a little-endian
// one at q-1), among those with q + 39 <= size. When there is none, the
// first position past them (at least `from`): the bytes after it cannot
// yet rule it out. A byte before bytes[0] counts as unknown and passes.
std::size_t NextPossibleRow(const std::uint8_t *bytes, std::size_t from, std::size_t size);

}  // namespace orlamo::thorough
