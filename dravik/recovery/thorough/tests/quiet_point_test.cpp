/*
 * Checks QuietPoint on hand-built sectors: text, zeros, a directory entry or a boot sector, some
 * with three bytes planted by With. The expected result is the index of the middle of the first
 * three silent bytes, or 0 when none qualify. Triples that read as a 16-bit unit, a UTF-8
 * continuation byte or a word-processor mark give 0, as do the structure sectors.
 */
#include "dravik/recovery/thorough/quiet_point.h"

#include <gtest/gtest.h>

#include "dravik/recovery/thorough/structure_sector.h"
#include "dravik/recovery/thorough/tests/recording_sink.h"

namespace orlamo::thorough {
namespace {

using testing::Lines;
using testing::Put;
using testing::Zeros;

std::string TextSector() {
  std::string sector = Lines(8);
  // Resizing cuts or pads Lines(8) to exactly one sector, so the size assertion below holds.
  sector.resize(kSectorBytes);
  return sector;
}

std::string With(std::string sector, std::size_t at, const std::string &bytes) {
  Put(sector, at, bytes);
  return sector;
}

std::string DirectorySector() {
  std::string sector = Zeros(kSectorBytes);
  // An 11-byte name and one attribute byte, a directory entry's layout, on an otherwise zero
  // sector.
  Put(sector, 0, std::string("LETTER  TXT") + '\x20');
  return sector;
}

std::string BootSector() {
  std::string sector(1, '\x01');
  sector += Lines(2);
  sector.resize(kSectorBytes);
  // The 55 AA pair in the last two bytes is the boot-sector signature.
  sector[510] = '\x55';
  sector[511] = '\xAA';
  return sector;
}

TEST(QuietPoint, ThreeSilentBytesThatMakeNoUnit) {
  struct Case {
    const char *name;
    std::string sector;
    std::size_t point;
  };
  const Case cases[] = {
      {"zeros", Zeros(kSectorBytes), 1},
      {"text", TextSector(), 0},
      {"control bytes in text", With(TextSector(), 200, std::string("\x06\x00\x1D", 3)), 201},
      {"at the sector's start", With(TextSector(), 0, std::string("\x00\x00\x00", 3)), 1},
      {"at the sector's end", With(TextSector(), 509, std::string("\x7F\x10\x7F", 3)), 510},
      {"two at the end", With(TextSector(), 510, std::string("\x00\x00", 2)), 0},
      {"a unit: U+0300", With(TextSector(), 200, std::string("\x00\x03\x00", 3)), 0},
      {"a unit: U+0418", With(TextSector(), 200, std::string("\x18\x04\x18", 3)), 0},
      {"a UTF-8 continuation byte", With(TextSector(), 200, std::string("\x00\x81\x00", 3)), 0},
      {"a word-processor mark", With(TextSector(), 200, std::string("\x00\x07\x00", 3)), 0},
      {"a directory", DirectorySector(), 0},
      {"a boot sector", BootSector(), 0},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    // Put replaces in place, so bytes planted past the end would grow the sector.
    ASSERT_EQ(c.sector.size(), kSectorBytes);
    EXPECT_EQ(QuietPoint(reinterpret_cast<const std::uint8_t *>(c.sector.data())), c.point);
  }
}

}  // namespace
}  // namespace orlamo::thorough
