#include "dravik/recovery/thorough/plain_stretch.h"

#include <bit>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

#include "dravik/recovery/thorough/word_load.h"

namespace orlamo::thorough {
namespace {

// The high bit of each byte in 20-7E. On the low seven bits, adding 60
// carries into the high bit from 20 on and adding 01 from 7F on; neither
// carries into the next byte.
std::uint64_t PrintableBits(std::uint64_t w) {
  const std::uint64_t low = w & kLowBits;
  return (low + 0x60 * kOnes) & ~(low + kOnes) & ~w & kHighBits;
}

}  // namespace

std::size_t PlainStretchPortable(const std::uint8_t *bytes, std::size_t length) {
  std::size_t n = 0;
  // Eight printable bytes at a time; a TAB or anything else ends the word
  // step and the byte loop decides.
  while (n + 8 <= length) {
    const std::uint64_t misses = ~PrintableBits(LoadWord(bytes + n)) & kHighBits;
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

#if defined(__x86_64__)
[[gnu::target("avx512f,avx512bw")]] std::size_t PlainStretchAvx512(const std::uint8_t *bytes, std::size_t length) {
  const __m512i space = _mm512_set1_epi8(0x20), printableSpan = _mm512_set1_epi8(0x7E - 0x20);
  const __m512i tab = _mm512_set1_epi8('\t');
  for (std::size_t n = 0; n < length; n += 64) {
    const __mmask64 in = length - n >= 64 ? ~__mmask64{0} : (__mmask64{1} << (length - n)) - 1;
    // A masked load reads nothing past the stretch.
    const __m512i v = _mm512_maskz_loadu_epi8(in, bytes + n);
    const __mmask64 plain =
        _mm512_cmple_epu8_mask(_mm512_sub_epi8(v, space), printableSpan) | _mm512_cmpeq_epi8_mask(v, tab);
    const __mmask64 misses = in & ~plain;
    if (misses != 0) return n + static_cast<std::size_t>(std::countr_zero(misses));
  }
  return length;
}

bool PlainStretchAvx512Supported() {
  __builtin_cpu_init();
  return __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw");
}
#else
std::size_t PlainStretchAvx512(const std::uint8_t *bytes, std::size_t length) {
  return PlainStretchPortable(bytes, length);
}
bool PlainStretchAvx512Supported() { return false; }
#endif

namespace {
using Stretch = std::size_t (*)(const std::uint8_t *, std::size_t);
const Stretch kBestStretch = PlainStretchAvx512Supported() ? PlainStretchAvx512 : PlainStretchPortable;
}  // namespace

std::size_t PlainStretch(const std::uint8_t *bytes, std::size_t length) { return kBestStretch(bytes, length); }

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
