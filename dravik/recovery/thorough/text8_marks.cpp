/*
 * Sets the kT8 bit on FOREIGN bytes that the IsText8 rule judges text, reading two classes before
 * and one after each byte. MarkOne applies the rule to one byte. MarkSixteen and the AVX-512 loop
 * compute the same test for 16 or 64 bytes at once and pass any shorter tail down to the narrower
 * way. MarkText8 calls whichever way was picked once as statics were set up.
 */
#include "dravik/recovery/thorough/text8_marks.h"

#include "dravik/recovery/thorough/byte_classes.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace orlamo::thorough {
namespace {

void MarkOne(std::uint8_t *classes, std::size_t k) {
  if (IsText8(classes[k - 2], classes[k - 1], classes[k], classes[k + 1])) classes[k] |= kT8;
}

#if defined(__SSE2__)
__m128i Load(const std::uint8_t *at) { return _mm_loadu_si128(reinterpret_cast<const __m128i *>(at)); }

// All ones where a byte has one of `bits`.
__m128i Has(__m128i v, std::uint8_t bits) {
  const __m128i masked = _mm_and_si128(v, _mm_set1_epi8(static_cast<char>(bits)));
  // The compare gives 0xFF where none of `bits` is set, and the and-not against all ones flips
  // that. A byte with any of `bits` becomes 0xFF, others 0.
  return _mm_andnot_si128(_mm_cmpeq_epi8(masked, _mm_setzero_si128()), _mm_set1_epi8(-1));
}

// Sixteen bytes from k on. The neighbours are loaded from memory after the
// bytes before have been marked: T8 is the one bit written, and the rule
// does not read it.
void MarkSixteen(std::uint8_t *classes, std::size_t k) {
  const __m128i self = Load(classes + k);
  const __m128i foreign = Has(self, kForeign);
  // Only FOREIGN bytes can gain T8, so a block with none of them is left unwritten.
  if (_mm_movemask_epi8(foreign) == 0) return;
  const __m128i before2 = Load(classes + k - 2);
  const __m128i before1 = Load(classes + k - 1);
  const __m128i after1 = Load(classes + k + 1);
  // A byte is text by its neighbours when either neighbour carries kAlpha or both carry kOk.
  const __m128i byNeighbours =
      _mm_or_si128(Has(_mm_or_si128(before1, after1), kAlpha), Has(_mm_and_si128(before1, after1), kOk));
  const __m128i afterTwoForeign = Has(_mm_and_si128(before1, before2), kForeign);
  // A FOREIGN byte stays unmarked when both bytes before it are FOREIGN, whatever its neighbours.
  const __m128i text = _mm_andnot_si128(afterTwoForeign, _mm_and_si128(foreign, byNeighbours));
  // All 16 bytes are stored back, and bytes not judged text get their own class again.
  const __m128i marked = _mm_or_si128(self, _mm_and_si128(text, _mm_set1_epi8(static_cast<char>(kT8))));
  _mm_storeu_si128(reinterpret_cast<__m128i *>(classes + k), marked);
}
#endif

}  // namespace

void MarkText8Portable(std::uint8_t *classes, std::size_t from, std::size_t to) {
  std::size_t k = from;
#if defined(__SSE2__)
  // `after1` of the last byte is classes[k + 16], at most classes[to].
  for (; k + 16 <= to; k += 16) MarkSixteen(classes, k);
#endif
  for (; k < to; ++k) MarkOne(classes, k);
}

#if defined(__x86_64__)
// As MarkSixteen, 64 bytes at a time.
[[gnu::target("avx512f,avx512bw")]] void MarkText8Avx512(std::uint8_t *classes, std::size_t from, std::size_t to) {
  const __m512i foreignBit = _mm512_set1_epi8(static_cast<char>(kForeign));
  const __m512i alphaBit = _mm512_set1_epi8(static_cast<char>(kAlpha));
  const __m512i okBit = _mm512_set1_epi8(static_cast<char>(kOk));
  const __m512i t8Bit = _mm512_set1_epi8(static_cast<char>(kT8));
  std::size_t k = from;
  for (; k + 64 <= to; k += 64) {
    const __m512i self = _mm512_loadu_si512(classes + k);
    const __mmask64 foreign = _mm512_test_epi8_mask(self, foreignBit);
    if (foreign == 0) continue;
    const __m512i before2 = _mm512_loadu_si512(classes + k - 2);
    const __m512i before1 = _mm512_loadu_si512(classes + k - 1);
    const __m512i after1 = _mm512_loadu_si512(classes + k + 1);
    const __mmask64 byNeighbours = _mm512_test_epi8_mask(_mm512_or_si512(before1, after1), alphaBit) |
                                   _mm512_test_epi8_mask(_mm512_and_si512(before1, after1), okBit);
    const __mmask64 afterTwoForeign = _mm512_test_epi8_mask(_mm512_and_si512(before1, before2), foreignBit);
    // The masked store writes only the bytes judged text, each as its class with kT8 added.
    _mm512_mask_storeu_epi8(classes + k, foreign & byNeighbours & ~afterTwoForeign, _mm512_or_si512(self, t8Bit));
  }
  // The last 0 to 63 bytes go to the portable way.
  MarkText8Portable(classes, k, to);
}

bool MarkText8Avx512Supported() {
  // Fills the CPU feature data first, since kBestMark calls this while statics are still being set
  // up.
  __builtin_cpu_init();
  return __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw");
}
#else
void MarkText8Avx512(std::uint8_t *classes, std::size_t from, std::size_t to) { MarkText8Portable(classes, from, to); }
bool MarkText8Avx512Supported() { return false; }
#endif

namespace {
using Mark = void (*)(std::uint8_t *, std::size_t, std::size_t);
// Chosen once, so every later MarkText8 call goes through the same pointer.
const Mark kBestMark = MarkText8Avx512Supported() ? MarkText8Avx512 : MarkText8Portable;
}  // namespace

void MarkText8(std::uint8_t *classes, std::size_t from, std::size_t to) { kBestMark(classes, from, to); }

}  // namespace orlamo::thorough
