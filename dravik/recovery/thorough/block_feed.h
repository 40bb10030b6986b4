#pragma once
// The one place the thorough pass meets the read path: a block's sectors
// that arrived, handed to the readers at their disk offsets. The rest of a
// failed block was read sector by sector; a sector that did not arrive is a
// hole, and the readers end what they had open on both sides of it.

#include <cstdint>
#include <functional>

#include "dravik/recovery/source_block.h"

namespace orlamo::thorough {

// Calls `piece(offset, bytes, length)` for each stretch of neighbouring
// sectors of the block that arrived, below `endSector`, in disk order.
using ArrivedPiece = std::function<void(std::uint64_t offset, const std::uint8_t *bytes, std::size_t length)>;
void FeedBlock(const SourceBlock &block, std::uint64_t endSector, const ArrivedPiece &piece);

}  // namespace orlamo::thorough
