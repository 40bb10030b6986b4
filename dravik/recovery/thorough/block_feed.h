#pragma once
// The one place the thorough pass meets the read path: a block's sectors
// that arrived, handed to the scanner at their disk offsets. The rest of a
// failed block was read sector by sector; a sector that did not arrive is a
// hole, and the scanner ends its runs on both sides of it.

#include <cstdint>

#include "dravik/recovery/source_block.h"
#include "dravik/recovery/thorough/parallel_scanner.h"

namespace orlamo::thorough {

// Feeds the block's sectors below `endSector` to `scanner`.
void FeedBlock(const SourceBlock &block, std::uint64_t endSector, ParallelScanner &scanner);

}  // namespace orlamo::thorough
