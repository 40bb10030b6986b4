/*
 * Skips 8-bit pieces that cannot be kept. It builds bit masks per 64-byte block: text (T8), seed,
 * and NUL. It joins two blocks into 128 bits so that each position of the first block sees its
 * follower and the 15 bytes after it. From these it finds piece ends and rows of sixteen bytes
 * that may hold a seed row. It then stops one past the last end that comes before the first such
 * row. EndsPiece and MayBeInSeedRow make the same tests for a single byte.
 */
#include "dravik/recovery/thorough/hopeless_pieces.h"

#include <bit>

#include "dravik/recovery/thorough/byte_classes.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace orlamo::thorough {
namespace {

__extension__ typedef unsigned __int128 Bits128;

constexpr std::size_t kBlock = 64;
constexpr unsigned kSeedRow = 16;
constexpr std::uint8_t kSeedBits = kAsc | kMark | kU8;

// Bit k of each mask stands for byte k of the block.
struct Masks {
  std::uint64_t text;  // T8
  std::uint64_t seed;
  std::uint64_t zero;  // NUL bytes
};

#if defined(__SSE2__)
Masks MasksOf16(const std::uint8_t *raw, const std::uint8_t *classes) {
  const __m128i c = _mm_loadu_si128(reinterpret_cast<const __m128i *>(classes));
  const __m128i r = _mm_loadu_si128(reinterpret_cast<const __m128i *>(raw));
  const __m128i none = _mm_setzero_si128();
  const __m128i text = _mm_and_si128(c, _mm_set1_epi8(static_cast<char>(kT8)));
  const __m128i seed = _mm_and_si128(c, _mm_set1_epi8(static_cast<char>(kSeedBits)));
  // movemask takes the high bit: compare with zero and invert.
  const auto text16 = static_cast<std::uint16_t>(~_mm_movemask_epi8(_mm_cmpeq_epi8(text, none)));
  const auto seed16 = static_cast<std::uint16_t>(~_mm_movemask_epi8(_mm_cmpeq_epi8(seed, none)));
  // The NUL mask needs no inversion: the compare already marks the NUL bytes.
  const auto zero16 = static_cast<std::uint16_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(r, none)));
  return {text16, seed16, zero16};
}
#else
Masks MasksOf16(const std::uint8_t *raw, const std::uint8_t *classes) {
  Masks m{0, 0, 0};
  for (unsigned k = 0; k < 16; ++k) {
    m.text |= std::uint64_t{(classes[k] & kT8) != 0} << k;
    m.seed |= std::uint64_t{(classes[k] & kSeedBits) != 0} << k;
    m.zero |= std::uint64_t{raw[k] == 0} << k;
  }
  return m;
}
#endif

Masks MasksOf64(const std::uint8_t *raw, const std::uint8_t *classes) {
  Masks m{0, 0, 0};
  for (unsigned k = 0; k < 4; ++k) {
    // Part k covers bytes 16k to 16k+15, so it is shifted to bits 16k upward.
    const Masks part = MasksOf16(raw + 16 * k, classes + 16 * k);
    m.text |= part.text << (16 * k);
    m.seed |= part.seed << (16 * k);
    m.zero |= part.zero << (16 * k);
  }
  return m;
}

// Bit k: bits k to k+15 are all set.
Bits128 RowsOfSixteen(Bits128 x) {
  // Each step doubles the run of bits checked: after the shifts by 1, 2 and 4, bit k covers bits k
  // to k+7, and the last step widens that to k to k+15.
  x &= x >> 1;
  x &= x >> 2;
  x &= x >> 4;
  return x & (x >> 8);
}

}  // namespace

bool EndsPiece(const std::uint8_t *raw, const std::uint8_t *classes, std::size_t i) {
  if (classes[i] & kT8) return false;
  // Reads classes[i + 1] when byte i is not NUL, so the caller must have that byte available.
  return raw[i] == 0 || !(classes[i + 1] & kT8);
}

bool MayBeInSeedRow(std::uint8_t classes) { return (classes & kSeedBits) != 0 || (classes & kT8) == 0; }

std::size_t SkipHopelessPieces(const std::uint8_t *raw, const std::uint8_t *classes, std::size_t from,
                               std::size_t to) {
  std::size_t past = from;
  // Two blocks at a time: the second gives the first block's last
  // positions their followers and the rest of their rows.
  for (std::size_t base = from; base + 2 * kBlock <= to; base += kBlock) {
    const Masks a = MasksOf64(raw + base, classes + base);
    const Masks b = MasksOf64(raw + base + kBlock, classes + base + kBlock);
    const Bits128 text = Bits128{a.text} | (Bits128{b.text} << 64);
    const Bits128 seed = Bits128{a.seed} | (Bits128{b.seed} << 64);
    const Bits128 zero = Bits128{a.zero} | (Bits128{b.zero} << 64);
    // Bit k is set when byte k is not text and is either NUL or followed by a non-text byte. Only
    // the first block is kept, so each follower is known, bit 63's coming from `b`.
    const auto ends = static_cast<std::uint64_t>(~text & (zero | ~(text >> 1)));
    // Bit k is set when bytes k to k+15 are all seeds or non-text; a row may reach into `b`.
    const auto rows = static_cast<std::uint64_t>(RowsOfSixteen(seed | ~text));
    if (rows != 0) {
      // Only the ends before the first row count.
      const unsigned first = static_cast<unsigned>(std::countr_zero(rows));
      // This keeps only the bits below `first`; `first` of 0 is handled apart because a shift by
      // 64 is undefined. For example, `first` = 5 gives the mask 0x1F.
      const std::uint64_t before = first == 0 ? 0 : ends & (~std::uint64_t{0} >> (64 - first));
      // One past the highest set bit: for `before` = 0b10100, countl_zero is 59, so `past` = base
      // + 5.
      if (before != 0) past = base + 64 - static_cast<std::size_t>(std::countl_zero(before));
      // If this block has no end before the row, `past` keeps the value from the earlier blocks.
      return past;
    }
    // With no row in this block, every piece up to its last end is hopeless, and the next block
    // shifts in as `a`.
    if (ends != 0) past = base + 64 - static_cast<std::size_t>(std::countl_zero(ends));
  }
  return past;
}

}  // namespace orlamo::thorough
