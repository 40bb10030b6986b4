#include "dravik/recovery/thorough/plain_stretch.h"

#include <bit>
#include <cstring>

namespace orlamo::thorough {
namespace {

constexpr std::uint64_t kHighBits = 0x8080808080808080ull;
constexpr std::uint64_t kLowBits = 0x7F7F7F7F7F7F7F7Full;
constexpr std::uint64_t kOnes = 0x0101010101010101ull;

// The high bit of each byte in 20-7E. On the low seven bits, adding 60
// carries into the high bit from 20 on and adding 01 from 7F on; neither
// carries into the next byte.
std::uint64_t PrintableBits(std::uint64_t w) {
  const std::uint64_t low = w & kLowBits;
  return (low + 0x60 * kOnes) & ~(low + kOnes) & ~w & kHighBits;
}

}  // namespace

std::size_t PlainStretch(const std::uint8_t *bytes, std::size_t length) {
  std::size_t n = 0;
  // Eight printable bytes at a time; a TAB or anything else ends the word
  // step and the byte loop decides.
  while (n + 8 <= length) {
    std::uint64_t w;
    std::memcpy(&w, bytes + n, sizeof w);
    const std::uint64_t misses = ~PrintableBits(w) & kHighBits;
    if (misses != 0) {
      // Bytes are in memory order: the lowest set bit is the first miss.
      n += static_cast<std::size_t>(std::countr_zero(misses)) / 8;
      break;
    }
    n += 8;
  }
  while (n < length && IsPlainByte(bytes[n])) ++n;
  return n;
}

std::size_t PlainUnitStretch(const std::uint8_t *bytes, std::size_t units, bool bigEndian, std::uint8_t *lows) {
  const std::size_t high = bigEndian ? 0 : 1;
  std::size_t n = 0;
  for (; n < units; ++n) {
    const std::uint8_t low = bytes[2 * n + 1 - high];
    if (bytes[2 * n + high] != 0 || !IsPlainByte(low)) break;
    lows[n] = low;
  }
  return n;
}

}  // namespace orlamo::thorough
