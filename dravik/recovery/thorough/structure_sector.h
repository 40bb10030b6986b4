#pragma once
// Sectors of partition tables, boot records and FAT directories hold names
// and numbers that read like text; the scanner sees them as zeros.

#include <cstdint>

namespace orlamo::thorough {

constexpr std::size_t kSectorBytes = 512;

// True for a boot record (55 AA at its end and a control byte before it)
// or a FAT directory sector (every slot up to the first empty one valid,
// and at least one).
bool IsStructureSector(const std::uint8_t *sector);

}  // namespace orlamo::thorough
