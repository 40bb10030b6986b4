#pragma once
// The 16-bit units that start at 64 byte positions in a row, both byte
// orders, as bit masks: which are text units, which are U+0020, which are
// letters the candidates' score counts. Lets the candidates go over 16-bit
// text 64 bytes at a time. Two ways that give the same masks: portable,
// and with AVX-512 byte compares where the processor has it.

#include <cstdint>

namespace orlamo::thorough {

struct UnitMasks {
  // [0] little-endian, [1] big-endian; bit j for the unit of bytes j, j+1.
  std::uint64_t text[2] = {};
  std::uint64_t space[2] = {};
  std::uint64_t letter[2] = {};
};

// `bytes` holds 65 bytes.
UnitMasks UnitMasksOf64(const std::uint8_t *bytes);

UnitMasks UnitMasksPortable(const std::uint8_t *bytes);
// Only where UnitMasksAvx512Supported().
UnitMasks UnitMasksAvx512(const std::uint8_t *bytes);
bool UnitMasksAvx512Supported();

}  // namespace orlamo::thorough
