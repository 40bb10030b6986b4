/*
 * Builds four lookup tables once, during static initialization, so classifying a byte or a 16-bit
 * unit is a single index. kStaticClasses gives each byte its base flags, and kFirstClasses adds
 * kForeign, kOk and kT8, derived from those flags. kText16Bits holds one bit for each of the 65536
 * units that Text16Rule accepts, and kUnitHighBytes marks each high byte that starts at least one
 * accepted unit. Definitions in one file are initialized in order, so kFirstClasses must follow
 * kStaticClasses.
 */
#include "dravik/recovery/thorough/byte_classes.h"

#include <array>

namespace orlamo::thorough {
namespace {

bool InCpText(std::uint8_t b) {
  // Every byte from 0xC0 up counts except 0xD7 and 0xF7; below that, only the listed bytes do.
  if (b >= 0xC0) return b != 0xD7 && b != 0xF7;
  switch (b) {
    case 0x8A: case 0x8C: case 0x8E: case 0x9A: case 0x9C: case 0x9E: case 0x9F: case 0xAA: case 0xB5: case 0xBA:
    case 0x80: case 0x85: case 0x91: case 0x92: case 0x93: case 0x94: case 0x96: case 0x97: case 0xA0: case 0xA3:
    case 0xA7: case 0xA9: case 0xAB: case 0xAE: case 0xB0: case 0xB7: case 0xBB:
      return true;
    default:
      return false;
  }
}

std::array<std::uint8_t, 256> MakeTable() {
  std::array<std::uint8_t, 256> table{};
  for (int i = 0; i < 256; ++i) {
    const auto b = static_cast<std::uint8_t>(i);
    std::uint8_t c = 0;
    if (b == 0x09 || b == 0x0A || b == 0x0C || b == 0x0D || (b >= 0x20 && b <= 0x7E)) c |= kAsc;
    if (b == 0x07 || b == 0x0B || b == 0x13 || b == 0x14 || b == 0x15 || b == 0x1E || b == 0x1F) c |= kMark;
    if ((b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z')) c |= kAlpha;
    if (InCpText(b)) c |= kCpText;
    table[static_cast<std::size_t>(i)] = c;
  }
  return table;
}

}  // namespace

const std::array<std::uint8_t, 256> kStaticClasses = MakeTable();

namespace {

bool IsUnfitHighByte(std::uint8_t b) { return b == 0x81 || b == 0x8D || b == 0x8F || b == 0x90 || b == 0x9D; }

// Built from kStaticClasses, so it must stay below it in this file.
std::array<std::uint8_t, 256> MakeFirstClasses() {
  std::array<std::uint8_t, 256> table{};
  for (int i = 0; i < 256; ++i) {
    const auto b = static_cast<std::uint8_t>(i);
    std::uint8_t c = kStaticClasses[b];
    if (b >= 0x80 && !IsUnfitHighByte(b)) c |= kForeign;
    // kOk follows from any of the three text flags, and kT8 from kAsc or kMark, which only bytes
    // below 0x80 carry.
    if (c & (kAsc | kMark | kCpText)) c |= kOk;
    if (c & (kAsc | kMark)) c |= kT8;
    table[static_cast<std::size_t>(i)] = c;
  }
  return table;
}

}  // namespace

const std::array<std::uint8_t, 256> kFirstClasses = MakeFirstClasses();

namespace {

bool Text16Rule(std::uint16_t unit) {
  const unsigned lo = unit & 0xFFu;
  const unsigned hi = unit >> 8;
  if (unit == 0xFEFF) return true;
  if (hi == 0x00) {
    return lo == 0x07 || (lo >= 0x09 && lo <= 0x0D) || (lo >= 0x13 && lo <= 0x15) || lo == 0x1E || lo == 0x1F ||
           (lo >= 0x20 && lo <= 0x7E) || lo >= 0xA0;
  }
  if ((hi >= 0x01 && hi <= 0x05) || hi == 0x1E) return true;
  if (hi == 0x20) return lo <= 0xCF;
  if (hi == 0x21) return lo <= 0x5F;
  return false;
}

// One bit per unit: the rule is asked twice for every byte of the disk.
std::array<std::uint64_t, 1024> MakeText16Bits() {
  std::array<std::uint64_t, 1024> bits{};
  for (unsigned u = 0; u < 0x10000; ++u)
    if (Text16Rule(static_cast<std::uint16_t>(u))) bits[u >> 6] |= std::uint64_t{1} << (u & 63);
  return bits;
}

}  // namespace

const std::array<std::uint64_t, 1024> kText16Bits = MakeText16Bits();

namespace {

// Built from the rule itself, so it cannot drift from it.
std::array<std::uint8_t, 256> MakeUnitHighBytes() {
  std::array<std::uint8_t, 256> table{};
  for (unsigned u = 0; u < 0x10000; ++u)
    if (Text16Rule(static_cast<std::uint16_t>(u))) table[u >> 8] = 1;
  return table;
}

}  // namespace

const std::array<std::uint8_t, 256> kUnitHighBytes = MakeUnitHighBytes();

}  // namespace orlamo::thorough
