#include "dravik/recovery/classifier/classifier_edits.h"

#include <array>
#include <cstring>

#include "dravik/recovery/classifier/classifier_byte_masks.h"
#include "dravik/recovery/classifier/classifier_bytes.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__)
#include <immintrin.h>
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

int StripWordControlsPortable(std::uint8_t *work, const std::uint8_t *original) {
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

#if defined(__x86_64__)
// 64 bytes at a time: the keep table is looked up with two 128-byte
// permutes, the kept bytes are packed down with one compress. Each store
// writes a whole 64 bytes at the cursor, which never passes the chunk just
// loaded; the bytes past the final cursor that a store spoilt are put back.
[[gnu::target("avx512f,avx512bw,avx512vbmi,avx512vbmi2")]] int StripWordControlsCompress(std::uint8_t *work,
                                                                                         const std::uint8_t *original) {
  const __m512i low0 = _mm512_loadu_si512(kKeep.data());
  const __m512i low1 = _mm512_loadu_si512(kKeep.data() + 64);
  const __m512i high0 = _mm512_loadu_si512(kKeep.data() + 128);
  const __m512i high1 = _mm512_loadu_si512(kKeep.data() + 192);
  int kept = 0;
  for (int i = 0; i < kSectorSize; i += 64) {
    const __m512i v = _mm512_loadu_si512(work + i);
    const __m512i low = _mm512_permutex2var_epi8(low0, v, low1);
    const __m512i high = _mm512_permutex2var_epi8(high0, v, high1);
    const __m512i keep = _mm512_mask_blend_epi8(_mm512_movepi8_mask(v), low, high);
    const __mmask64 mask = _mm512_test_epi8_mask(keep, keep);
    _mm512_storeu_si512(work + kept, _mm512_maskz_compress_epi8(mask, v));
    kept += __builtin_popcountll(mask);
  }
  const int spoilt = kSectorSize - kept < 64 ? kSectorSize - kept : 64;
  std::memcpy(work + kept, original + kept, static_cast<std::size_t>(spoilt));
  return kept;
}

bool StripCompressSupported() {
  __builtin_cpu_init();
  return __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw") &&
         __builtin_cpu_supports("avx512vbmi") && __builtin_cpu_supports("avx512vbmi2");
}
#else
bool StripCompressSupported() { return false; }
int StripWordControlsCompress(std::uint8_t *work, const std::uint8_t *original) {
  return StripWordControlsPortable(work, original);
}
#endif

namespace {
using Strip = int (*)(std::uint8_t *, const std::uint8_t *);
const Strip kBestStrip = StripCompressSupported() ? StripWordControlsCompress : StripWordControlsPortable;
}  // namespace

int StripWordControls(std::uint8_t *work, const std::uint8_t *original) { return kBestStrip(work, original); }

namespace {

// Bit p of the result is set for a non-printable text[p], 0 <= p < count;
// `count` is a multiple of 16 and text holds that many bytes.
void NonPrintableBits(const std::uint8_t *text, int count, std::uint64_t *bits) {
  for (int w = 0; w < count / 64; ++w) bits[w] = 0;
  for (int p = 0; p < count; p += kChunk) {
#if defined(__SSE2__)
    const auto lanes = static_cast<std::uint64_t>(~PrintableLanes(Load(text + p)) & 0xFFFF);
#else
    std::uint64_t lanes = 0;
    for (int j = 0; j < kChunk; ++j) lanes |= static_cast<std::uint64_t>(!IsPrintable(text[p + j])) << j;
#endif
    bits[p / 64] |= lanes << (p % 64);
  }
}

bool Bit(const std::uint64_t *bits, int p) { return (bits[p / 64] >> (p % 64)) & 1; }

// The first p >= from, p < k, where text[p], text[p + 1] and text[p + 3] are
// all non-printable; k when there is none.
int NextGap(const std::uint64_t *bits, int from, int k) {
  for (int p = from; p < k;) {
    const int w = p / 64;
    // Bits of p, p + 1 and p + 3 for this word's positions, read across the
    // boundary into the next word.
    const std::uint64_t here = bits[w];
    const std::uint64_t next = bits[w + 1];
    const std::uint64_t plus1 = (here >> 1) | (next << 63);
    const std::uint64_t plus3 = (here >> 3) | (next << 61);
    const std::uint64_t gaps = (here & plus1 & plus3) >> (p % 64);
    if (gaps != 0) {
      const int at = p + __builtin_ctzll(gaps);
      return at < k ? at : k;
    }
    p = (w + 1) * 64;
  }
  return k;
}

}  // namespace

// The second step of the compaction: copies text[0 .. k) to `out` but jumps
// over the stretches that start where text[i], text[i + 1] and text[i + 3]
// are non-printable, three bytes at a time until text[i + 3] is printable.
// Bytes at k and after read as non-printable. Works on bit masks so that
// the printable runs between gaps are copied whole.
int DropWideGaps(const std::uint8_t *text, int k, std::uint8_t *out) {
  static_assert(kPeek < kChunk);
  constexpr int kWords = (kSectorSize + 64 + 63) / 64 + 1;
  std::array<std::uint64_t, kWords> bits{};
  // Whole chunks up to past k + 3; the text buffer is zero from k on.
  const int covered = (k + kPeek + 1 + kChunk - 1) / kChunk * kChunk;
  NonPrintableBits(text, covered, bits.data());
  int written = 0;
  int i = 0;
  while (i < k) {
    const int gap = NextGap(bits.data(), i, k);
    std::memmove(out + written, text + i, static_cast<std::size_t>(gap - i));
    written += gap - i;
    i = gap;
    if (i >= k) break;
    bool found = false;
    do {
      found = !Bit(bits.data(), i + 3);
      i += 3;
    } while (!found && i < k);
    if (!found) break;
    out[written++] = text[i];
    ++i;
  }
  return written;
}

int CompactWideText(std::uint8_t *work, int n) {
  // Room for the whole chunks DropWideGaps reads past the text.
  std::array<std::uint8_t, kSectorSize + 2 * kChunk> text;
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
  std::memset(text.data() + k, 0, text.size() - static_cast<std::size_t>(k));
  std::memcpy(work, text.data(), static_cast<std::size_t>(k));

  // Text without a non-printable byte passes the second step unchanged.
  if (CountNonPrintable(text.data(), k) == 0) return k;
  return DropWideGaps(text.data(), k, work);
}

}  // namespace orlamo::classifier
