#include "dravik/recovery/classifier_edits.h"

#include <array>
#include <cstring>

#include "dravik/recovery/classifier_byte_masks.h"
#include "dravik/recovery/classifier_bytes.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace orlamo::classifier {

namespace {

constexpr std::array<std::uint8_t, 256> MakeKeepTable() {
  std::array<std::uint8_t, 256> table{};
  table.fill(1);
  for (std::uint8_t b : kWordControlBytes) table[b] = 0;
  return table;
}
constexpr std::array<std::uint8_t, 256> kKeep = MakeKeepTable();

// Past the compacted bytes the second pass peeks up to three positions on.
constexpr int kPeek = 3;

// Chunks of sixteen bytes go through whole where their shape allows it;
// only mixed chunks are taken byte by byte.
constexpr int kChunk = 16;

#if defined(__SSE2__)
__m128i Load(const std::uint8_t *p) { return _mm_loadu_si128(reinterpret_cast<const __m128i *>(p)); }

// Lanes of bytes from 0x20 to 0x7E.
int PrintableLanes(__m128i v) {
  const __m128i zero = _mm_setzero_si128();
  const __m128i low = _mm_subs_epu8(_mm_set1_epi8(0x20), v);
  const __m128i high = _mm_subs_epu8(v, _mm_set1_epi8(0x7E));
  return _mm_movemask_epi8(_mm_and_si128(_mm_cmpeq_epi8(low, zero), _mm_cmpeq_epi8(high, zero)));
}

// Every printable byte but 'y' survives the strip.
bool SurelyKept(__m128i v) {
  const int y = _mm_movemask_epi8(_mm_cmpeq_epi8(v, _mm_set1_epi8('y')));
  return (PrintableLanes(v) & ~y) == 0xFFFF;
}
#endif

// Moves the bytes of chunk [from, from + kChunk) of `bytes` that `keep`
// accepts to `bytes` + `to` (to <= from); returns the new `to`. The byte at
// the final `to` may be overwritten.
template <class Keep>
int CompactChunk(const std::uint8_t *bytes, int from, std::uint8_t *out, int to, Keep keep) {
  for (int i = from; i < from + kChunk; ++i) {
    const std::uint8_t b = bytes[i];
    out[to] = b;
    to += keep(b) ? 1 : 0;
  }
  return to;
}

}  // namespace

int StripWordControls(std::uint8_t *work, const std::uint8_t *original) {
  // Every byte is stored and the cursor only moves for kept ones, which
  // avoids a hard-to-predict branch; the one slot the cursor ends on may
  // hold a dropped byte and is put back below.
  const auto keep = [](std::uint8_t b) { return kKeep[b] != 0; };
  int kept = 0;
  for (int i = 0; i < kSectorSize; i += kChunk) {
#if defined(__SSE2__)
    const __m128i v = Load(work + i);
    if (SurelyKept(v)) {
      _mm_storeu_si128(reinterpret_cast<__m128i *>(work + kept), v);
      kept += kChunk;
      continue;
    }
    // The zero tail of a file's last sector drops away whole.
    if (_mm_movemask_epi8(_mm_cmpeq_epi8(v, _mm_setzero_si128())) == 0xFFFF) continue;
#endif
    kept = CompactChunk(work, i, work, kept, keep);
  }
  if (kept < kSectorSize) work[kept] = original[kept];
  return kept;
}

int CompactWideText(std::uint8_t *work, int n) {
  std::array<std::uint8_t, kSectorSize + kPeek + 1> text;
  int k = 0;
  int i = 0;
  const auto nonNul = [](std::uint8_t b) { return b != kNul; };
#if defined(__SSE2__)
  // 16-bit text of plain letters alternates letter and NUL: the letters are
  // the low (or high) bytes of 16-bit lanes and pack down in one step.
  const __m128i zero = _mm_setzero_si128();
  for (; i + kChunk <= n; i += kChunk) {
    const __m128i v = Load(work + i);
    const int nuls = _mm_movemask_epi8(_mm_cmpeq_epi8(v, zero));
    std::uint8_t *to = text.data() + k;
    if (nuls == 0xFFFF) continue;
    if (nuls == 0) {
      _mm_storeu_si128(reinterpret_cast<__m128i *>(to), v);
      k += kChunk;
    } else if (nuls == 0xAAAA) {
      _mm_storel_epi64(reinterpret_cast<__m128i *>(to), _mm_packus_epi16(_mm_and_si128(v, _mm_set1_epi16(0xFF)), zero));
      k += kChunk / 2;
    } else if (nuls == 0x5555) {
      _mm_storel_epi64(reinterpret_cast<__m128i *>(to), _mm_packus_epi16(_mm_srli_epi16(v, 8), zero));
      k += kChunk / 2;
    } else {
      k = CompactChunk(work, i, text.data(), k, nonNul);
    }
  }
#endif
  for (; i < n; ++i) {
    text[static_cast<std::size_t>(k)] = work[i];
    k += nonNul(work[i]) ? 1 : 0;
  }
  // Zero bytes after the text read as non-printable.
  std::memset(text.data() + k, 0, kPeek + 1);
  std::memcpy(work, text.data(), static_cast<std::size_t>(k));

  const auto printable = [&](int p) { return IsPrintable(text[static_cast<std::size_t>(p)]); };
  // Text without a non-printable byte passes the second step unchanged.
  if (CountNonPrintable(text.data(), k) == 0) return k;

  int out = 0;
  i = 0;
  while (i < k) {
    if (!printable(i) && !printable(i + 1) && !printable(i + 3)) {
      bool found = false;
      do {
        found = printable(i + 3);
        i += 3;
      } while (!found && i < k);
      if (!found) break;
    }
    work[out++] = text[static_cast<std::size_t>(i)];
    ++i;
  }
  return out;
}

}  // namespace orlamo::classifier
