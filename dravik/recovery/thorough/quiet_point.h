#pragma once
// Where the disk may be cut between two scanners: a point no run, no
// 16-bit unit, no UTF-8 sequence and no rule's look at its neighbours
// reaches across. A scanner that ends its runs there and one that starts
// afresh there find what one scanner going on would.

#include <cstddef>
#include <cstdint>

namespace orlamo::thorough {

// The first point p in 1..510 of a whole sector such that bytes p-1, p and
// p+1 are control bytes of no class at all (no text, no mark, no part of a
// UTF-8 sequence) and none two of them side by side is a 16-bit unit in
// either order; 0 when there is none. A sector read as zeros (a structure
// sector) has none: a scanner given only part of it would read that part
// as it is.
std::size_t QuietPoint(const std::uint8_t *sector);

}  // namespace orlamo::thorough
