#include "dravik/recovery/thorough/quiet_point.h"

#include "dravik/recovery/thorough/byte_classes.h"
#include "dravik/recovery/thorough/structure_sector.h"

namespace orlamo::thorough {
namespace {

// Its class is what a scanner takes for a byte it has not been given.
bool Silent(std::uint8_t b) { return b < 0x80 && kFirstClasses[b] == 0; }

bool AnyUnit(std::uint8_t a, std::uint8_t b) {
  return IsText16(static_cast<std::uint16_t>(a | b << 8)) || IsText16(static_cast<std::uint16_t>(b | a << 8));
}

}  // namespace

// Why three bytes are enough: every rule for a byte looks at most two
// bytes back and one on; two silent bytes in a row end any 8-bit piece
// and are too many for the one-byte bridge; the unit that holds byte p,
// in either parity, lies within p-1..p+1 and is none, so every 16-bit
// stream breaks there; and the bytes beside a scanner's first or last one
// are silent, as the missing ones count.
std::size_t QuietPoint(const std::uint8_t *sector) {
  for (std::size_t p = 1; p + 1 < kSectorBytes; ++p) {
    if (!Silent(sector[p]) || !Silent(sector[p + 1])) continue;
    if (!Silent(sector[p - 1]) || AnyUnit(sector[p - 1], sector[p]) || AnyUnit(sector[p], sector[p + 1])) continue;
    return IsStructureSector(sector) ? 0 : p;
  }
  return 0;
}

}  // namespace orlamo::thorough
