#include "dravik/recovery/thorough/unit_rows.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "dravik/recovery/thorough/byte_classes.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace orlamo::thorough {
namespace {

// GCC and clang on x86-64 have it; shifts across two words are then one expression.
__extension__ typedef unsigned __int128 Bits128;

// Bytes looked at per step: 64 positions and the 38 bytes after the last.
constexpr std::size_t kWindow = 128;
constexpr std::size_t kStep = 64;

struct Masks {
  std::uint64_t high;  // bytes that are the high byte of some text unit
  std::uint64_t zero;  // 00 bytes
};

#if defined(__SSE2__)
Masks MasksOf16(const std::uint8_t *at) {
  const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i *>(at));
  // 00-05 (unsigned compare as min), 1E, 20, 21, FE: the high bytes of the unit rule.
  const __m128i low = _mm_cmpeq_epi8(_mm_min_epu8(v, _mm_set1_epi8(5)), v);
  __m128i high = _mm_or_si128(low, _mm_cmpeq_epi8(v, _mm_set1_epi8(0x1E)));
  high = _mm_or_si128(high, _mm_cmpeq_epi8(v, _mm_set1_epi8(0x20)));
  high = _mm_or_si128(high, _mm_cmpeq_epi8(v, _mm_set1_epi8(0x21)));
  high = _mm_or_si128(high, _mm_cmpeq_epi8(v, _mm_set1_epi8(static_cast<char>(0xFE))));
  const __m128i zero = _mm_cmpeq_epi8(v, _mm_setzero_si128());
  return {static_cast<std::uint16_t>(_mm_movemask_epi8(high)), static_cast<std::uint16_t>(_mm_movemask_epi8(zero))};
}
#else
Masks MasksOf16(const std::uint8_t *at) {
  Masks m{0, 0};
  for (unsigned k = 0; k < 16; ++k) {
    m.high |= std::uint64_t{kUnitHighBytes[at[k]]} << k;
    m.zero |= std::uint64_t{at[k] == 0} << k;
  }
  return m;
}
#endif

Masks MasksOf64(const std::uint8_t *at) {
  Masks m{0, 0};
  for (unsigned k = 0; k < 4; ++k) {
    const Masks part = MasksOf16(at + 16 * k);
    m.high |= part.high << (16 * k);
    m.zero |= part.zero << (16 * k);
  }
  return m;
}

// Bit k: the byte at window[k] may be a unit's high byte. `before` is the
// byte ahead of the window, or -1 when unknown.
Bits128 Candidates(const std::uint8_t *window, int before) {
  const Masks a = MasksOf64(window);
  const Masks b = MasksOf64(window + kStep);
  const Bits128 high = Bits128{a.high} | (Bits128{b.high} << 64);
  const Bits128 zero = Bits128{a.zero} | (Bits128{b.zero} << 64);
  const Bits128 zeroBefore = (zero << 1) | Bits128{before == 0};
  // The last byte's follower is unknown: 0 here, so it is never ruled out.
  const Bits128 zeroAfter = zero >> 1;
  return high & ~(zero & zeroBefore & zeroAfter);
}

// Bit k: bits k, k+2, ..., k+38 of `c` are all set, in shifts by doubling.
Bits128 RowsOfTwenty(Bits128 c) {
  const Bits128 two = c & (c >> 2);
  const Bits128 four = two & (two >> 4);
  const Bits128 eight = four & (four >> 8);
  const Bits128 sixteen = eight & (eight >> 16);
  return sixteen & (four >> 32);
}

}  // namespace

bool MayBeUnitHighByte(std::uint8_t before, std::uint8_t self, std::uint8_t after) {
  if (!kUnitHighBytes[self]) return false;
  return !(self == 0 && before == 0 && after == 0);
}

std::size_t NextPossibleRow(const std::uint8_t *bytes, std::size_t from, std::size_t size) {
  if (size < kRowBytes - 1 || from + kRowBytes - 1 > size) return from;
  // Positions up to `last` have all the bytes they need.
  const std::size_t last = size - (kRowBytes - 1);
  std::uint8_t tail[kWindow];
  for (std::size_t base = from; base <= last; base += kStep) {
    const std::uint8_t *window = bytes + base;
    if (base + kWindow > size) {
      // Past the end, bytes that rule nothing out alone: they are never read
      // for a position up to `last`, but the masks are taken whole.
      std::memset(tail, 0xFF, kWindow);
      std::memcpy(tail, bytes + base, size - base);
      window = tail;
    }
    const int before = base > 0 ? bytes[base - 1] : -1;
    std::uint64_t rows = static_cast<std::uint64_t>(RowsOfTwenty(Candidates(window, before)));
    const std::size_t positions = std::min<std::size_t>(kStep, last - base + 1);
    if (positions < kStep) rows &= (std::uint64_t{1} << positions) - 1;
    if (rows != 0) return base + static_cast<std::size_t>(std::countr_zero(rows));
  }
  return std::max(from, last + 1);
}

}  // namespace orlamo::thorough
