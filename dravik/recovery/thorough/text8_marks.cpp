#include "dravik/recovery/thorough/text8_marks.h"

#include "dravik/recovery/thorough/byte_classes.h"

#if defined(__SSE2__)
#include <emmintrin.h>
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
  return _mm_andnot_si128(_mm_cmpeq_epi8(masked, _mm_setzero_si128()), _mm_set1_epi8(-1));
}

// Sixteen bytes from k on. The neighbours are loaded from memory after the
// bytes before have been marked: T8 is the one bit written, and the rule
// does not read it.
void MarkSixteen(std::uint8_t *classes, std::size_t k) {
  const __m128i self = Load(classes + k);
  const __m128i foreign = Has(self, kForeign);
  if (_mm_movemask_epi8(foreign) == 0) return;
  const __m128i before2 = Load(classes + k - 2);
  const __m128i before1 = Load(classes + k - 1);
  const __m128i after1 = Load(classes + k + 1);
  const __m128i byNeighbours =
      _mm_or_si128(Has(_mm_or_si128(before1, after1), kAlpha), Has(_mm_and_si128(before1, after1), kOk));
  const __m128i afterTwoForeign = Has(_mm_and_si128(before1, before2), kForeign);
  const __m128i text = _mm_andnot_si128(afterTwoForeign, _mm_and_si128(foreign, byNeighbours));
  const __m128i marked = _mm_or_si128(self, _mm_and_si128(text, _mm_set1_epi8(static_cast<char>(kT8))));
  _mm_storeu_si128(reinterpret_cast<__m128i *>(classes + k), marked);
}
#endif

}  // namespace

void MarkText8(std::uint8_t *classes, std::size_t from, std::size_t to) {
  std::size_t k = from;
#if defined(__SSE2__)
  // `after1` of the last byte is classes[k + 16], at most classes[to].
  for (; k + 16 <= to; k += 16) MarkSixteen(classes, k);
#endif
  for (; k < to; ++k) MarkOne(classes, k);
}

}  // namespace orlamo::thorough
