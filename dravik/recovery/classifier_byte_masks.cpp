/*
 * Builds nine bit sets over a 512-byte sector: NUL, printable, and seven single byte values, with
 * bit i of a set on when byte i falls in that class. With SSE2 the bytes are compared sixteen at a
 * time and each compare's lane mask is shifted into place; otherwise each byte sets its bits in
 * turn. Both builds put byte i at bit i & 63 of word i >> 6.
 */
#include "dravik/recovery/classifier_byte_masks.h"

#include "dravik/recovery/classifier_bytes.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace orlamo::classifier {

#if defined(__SSE2__)

namespace {

// The cast keeps the mask to its sixteen lane bits before it is widened and shifted up by as many
// as 48 places.
std::uint64_t Lanes(__m128i eq) { return static_cast<std::uint16_t>(_mm_movemask_epi8(eq)); }

__m128i Splat(std::uint8_t b) { return _mm_set1_epi8(static_cast<char>(b)); }

}  // namespace

ByteMasks ByteMasks::Build(const std::uint8_t *sector) {
  ByteMasks m;
  const __m128i nul = _mm_setzero_si128();
  const __m128i cr = Splat(kCr);
  const __m128i lf = Splat(kLf);
  const __m128i eof = Splat(kEof);
  const __m128i vt = Splat(kVt);
  const __m128i dot = Splat(kDot);
  const __m128i space = Splat(kSpace);
  const __m128i fieldMark = Splat(kFieldMark);
  // Saturating subtraction gives zero exactly when b >= 0x20 (first) and
  // when b <= 0x7E (second); SSE2 has no unsigned byte compare.
  const __m128i low = Splat(0x20);
  const __m128i high = Splat(0x7E);
  for (int j = 0; j < Bits512::kWords; ++j) {
    // Starts at zero because each class word is built by ORing in four sixteen-bit pieces.
    std::uint64_t words[9] = {};
    for (int part = 0; part < 4; ++part) {
      const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i *>(sector + j * 64 + part * 16));
      // Byte 100 lies in word 1, part 2, lane 4, so it lands on bit 36 of word 1.
      const int shift = part * 16;
      const __m128i inRange =
          _mm_and_si128(_mm_cmpeq_epi8(_mm_subs_epu8(low, v), nul), _mm_cmpeq_epi8(_mm_subs_epu8(v, high), nul));
      words[0] |= Lanes(_mm_cmpeq_epi8(v, nul)) << shift;
      words[1] |= Lanes(inRange) << shift;
      words[2] |= Lanes(_mm_cmpeq_epi8(v, cr)) << shift;
      words[3] |= Lanes(_mm_cmpeq_epi8(v, lf)) << shift;
      words[4] |= Lanes(_mm_cmpeq_epi8(v, eof)) << shift;
      words[5] |= Lanes(_mm_cmpeq_epi8(v, vt)) << shift;
      words[6] |= Lanes(_mm_cmpeq_epi8(v, dot)) << shift;
      words[7] |= Lanes(_mm_cmpeq_epi8(v, space)) << shift;
      words[8] |= Lanes(_mm_cmpeq_epi8(v, fieldMark)) << shift;
    }
    m.nul.Word(j) = words[0];
    m.printable.Word(j) = words[1];
    m.cr.Word(j) = words[2];
    m.lf.Word(j) = words[3];
    m.eof.Word(j) = words[4];
    m.vt.Word(j) = words[5];
    m.dot.Word(j) = words[6];
    m.space.Word(j) = words[7];
    m.fieldMark.Word(j) = words[8];
  }
  return m;
}

#else

ByteMasks ByteMasks::Build(const std::uint8_t *sector) {
  ByteMasks m;
  for (int i = 0; i < kSectorSize; ++i) {
    const std::uint8_t b = sector[i];
    // Same layout as the vector build: position 100 gives word 1, bit 36.
    const int j = i >> 6;
    const std::uint64_t bit = std::uint64_t{1} << (i & 63);
    const auto mark = [&](Bits512 &set, bool on) { set.Word(j) |= on ? bit : 0; };
    mark(m.nul, b == kNul);
    mark(m.printable, IsPrintable(b));
    mark(m.cr, b == kCr);
    mark(m.lf, b == kLf);
    mark(m.eof, b == kEof);
    mark(m.vt, b == kVt);
    mark(m.dot, b == kDot);
    mark(m.space, b == kSpace);
    mark(m.fieldMark, b == kFieldMark);
  }
  return m;
}

#endif

}  // namespace orlamo::classifier
