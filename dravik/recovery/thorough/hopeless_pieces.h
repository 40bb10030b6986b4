#pragma once
// 8-bit pieces that cannot be kept, stepped over many at a time. A piece is
// kept only with 16 seed bytes in a row (a single dropped byte between two
// stretches of text does not break the row), so a stretch without 16 bytes
// in a row that are seeds or not text at all holds no such row, and every
// piece that ends inside it is dropped whole.

#include <cstddef>
#include <cstdint>

namespace orlamo::thorough {

// Where a piece ends: byte `i` is not a text byte and is NUL or followed by
// another byte that is not text. `classes` are the bytes' classes.
bool EndsPiece(const std::uint8_t *raw, const std::uint8_t *classes, std::size_t i);
// A byte that does not break a row of seed bytes: a seed, or not text.
bool MayBeInSeedRow(std::uint8_t classes);

// A position p >= from such that every piece starting in [from, p) ends
// before p and holds no seed row: one past the last piece end before the
// first 16 bytes in a row that pass MayBeInSeedRow; `from` when there is no
// such end. Looks at bytes before `to` only, and judges the end of a piece
// only where the byte after it is known.
std::size_t SkipHopelessPieces(const std::uint8_t *raw, const std::uint8_t *classes, std::size_t from,
                               std::size_t to);

}  // namespace orlamo::thorough
