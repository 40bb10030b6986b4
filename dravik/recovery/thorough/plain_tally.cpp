#include "dravik/recovery/thorough/plain_tally.h"

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace orlamo::thorough {
namespace {

// The first two symbols look back at those before the stretch; the last
// two are kept for the next one.
std::size_t TallyFirstSymbols(const std::uint8_t *symbols, std::size_t n, PlainTally &t) {
  std::size_t i = 0;
  for (; i < n && i < 2; ++i) {
    t.structure += IsStructured(symbols[i], t.previous1, t.previous2);
    t.previous2 = t.previous1;
    t.previous1 = symbols[i];
  }
  return i;
}

void KeepLastSymbols(const std::uint8_t *symbols, std::size_t n, PlainTally &t) {
  if (n < 2) return;
  t.previous2 = symbols[n - 2];
  t.previous1 = symbols[n - 1];
}

}  // namespace

// In three loops, two of which the compiler turns into vector code: the
// counts of white space and letters, the non-space symbols gathered, and
// the structure test over them.
void TallyPlainPortable(const std::uint8_t *bytes, std::size_t length, PlainTally &t) {
  std::uint32_t whiteSpace = 0, letters = 0;
  for (std::size_t k = 0; k < length; ++k) {
    const std::uint8_t b = bytes[k];
    whiteSpace += (b == ' ') | (b == '\t');
    letters += static_cast<std::uint8_t>((b | 0x20) - 'a') < 26;
  }
  std::uint8_t symbols[kMostPlainTallied];
  std::size_t n = 0;
  for (std::size_t k = 0; k < length; ++k) {
    symbols[n] = bytes[k];
    n += (bytes[k] != ' ') & (bytes[k] != '\t');
  }
  t.whiteSpace += whiteSpace;
  t.letters += letters;
  t.nonSpace += static_cast<std::uint32_t>(n);
  std::size_t i = TallyFirstSymbols(symbols, n, t);
  // Plain bytes are 09-7E: adding 1 cannot wrap.
  std::uint32_t structure = 0;
  for (; i < n; ++i) {
    const std::uint8_t symbol = symbols[i];
    structure += (symbol == symbols[i - 2]) | (symbol == symbols[i - 1] + 1) | (symbol == symbols[i - 2] + 1);
  }
  t.structure += structure;
  KeepLastSymbols(symbols, n, t);
}

#if defined(__x86_64__)
namespace {

__mmask64 FirstBytes(std::size_t count) { return count >= 64 ? ~__mmask64{0} : (__mmask64{1} << count) - 1; }

}  // namespace

// The previous symbol as a byte the structure test can compare: none, or
// one of a 16-bit run past FF, becomes F0, which no plain symbol equals,
// nor follows.
std::uint8_t AsByte(std::uint32_t symbol) { return symbol > 0xFF ? 0xF0 : static_cast<std::uint8_t>(symbol); }

struct ShiftIndexes {
  alignas(64) std::uint8_t back1[64];
  alignas(64) std::uint8_t back2[64];
};

// Lane i takes lane i-1 (i-2) of the symbols; the first lanes take the
// symbols before the stretch, held in lanes 62 and 63 of the second table.
constexpr ShiftIndexes MakeShiftIndexes() {
  ShiftIndexes x{};
  for (int i = 0; i < 64; ++i) {
    x.back1[i] = static_cast<std::uint8_t>(i >= 1 ? i - 1 : 127);
    x.back2[i] = static_cast<std::uint8_t>(i >= 2 ? i - 2 : 126 + i);
  }
  return x;
}
constexpr ShiftIndexes kShift = MakeShiftIndexes();

// A stretch of at most 64 bytes, the common one (a line's words), without
// going through memory: the symbols packed in a register and compared with
// themselves shifted by one and two lanes.
[[gnu::target("avx512f,avx512bw,avx512vbmi,avx512vbmi2,popcnt")]] void TallyShort(const std::uint8_t *bytes,
                                                                                     std::size_t length,
                                                                                     PlainTally &t) {
  const __mmask64 in = FirstBytes(length);
  const __m512i v = _mm512_maskz_loadu_epi8(in, bytes);
  const __mmask64 white =
      (_mm512_cmpeq_epi8_mask(v, _mm512_set1_epi8(' ')) | _mm512_cmpeq_epi8_mask(v, _mm512_set1_epi8('\t'))) & in;
  const __m512i folded = _mm512_sub_epi8(_mm512_or_si512(v, _mm512_set1_epi8(0x20)), _mm512_set1_epi8('a'));
  t.whiteSpace += static_cast<std::uint32_t>(__builtin_popcountll(white));
  t.letters += static_cast<std::uint32_t>(__builtin_popcountll(_mm512_cmplt_epu8_mask(folded, _mm512_set1_epi8(26))));
  const __mmask64 keep = in & ~white;
  const auto n = static_cast<std::size_t>(__builtin_popcountll(keep));
  t.nonSpace += static_cast<std::uint32_t>(n);
  const __m512i symbols = _mm512_maskz_compress_epi8(keep, v);
  const __m512i before = _mm512_mask_set1_epi8(_mm512_set1_epi8(static_cast<char>(AsByte(t.previous1))),
                                               __mmask64{1} << 62, static_cast<char>(AsByte(t.previous2)));
  const __m512i back1 = _mm512_permutex2var_epi8(symbols, _mm512_load_si512(kShift.back1), before);
  const __m512i back2 = _mm512_permutex2var_epi8(symbols, _mm512_load_si512(kShift.back2), before);
  const __m512i one = _mm512_set1_epi8(1);
  const __mmask64 hits = _mm512_cmpeq_epi8_mask(symbols, back2) |
                         _mm512_cmpeq_epi8_mask(symbols, _mm512_add_epi8(back1, one)) |
                         _mm512_cmpeq_epi8_mask(symbols, _mm512_add_epi8(back2, one));
  t.structure += static_cast<std::uint32_t>(__builtin_popcountll(hits & FirstBytes(n)));
  alignas(64) std::uint8_t packed[64];
  _mm512_store_si512(packed, symbols);
  if (n == 1) t.previous2 = t.previous1;
  if (n >= 1) t.previous1 = packed[n - 1];
  if (n >= 2) t.previous2 = packed[n - 2];
}

// 64 bytes at a time: spaces and letters from compares, the non-space
// symbols packed down with one compress, the structure test on the
// symbols beside themselves shifted by one and two.
[[gnu::target("avx512f,avx512bw,avx512vbmi,avx512vbmi2,popcnt")]] void TallyPlainCompress(const std::uint8_t *bytes,
                                                                                       std::size_t length,
                                                                                       PlainTally &t) {
  if (length <= 64) {
    TallyShort(bytes, length, t);
    return;
  }
  // Each compress stores 64 bytes at the cursor.
  alignas(64) std::uint8_t symbols[kMostPlainTallied + 64];
  const __m512i space = _mm512_set1_epi8(' '), tab = _mm512_set1_epi8('\t');
  const __m512i caseBit = _mm512_set1_epi8(0x20), a = _mm512_set1_epi8('a'), alphabet = _mm512_set1_epi8(26);
  std::size_t n = 0;
  for (std::size_t k = 0; k < length; k += 64) {
    const __mmask64 in = FirstBytes(length - k);
    const __m512i v = _mm512_maskz_loadu_epi8(in, bytes + k);
    const __mmask64 white = (_mm512_cmpeq_epi8_mask(v, space) | _mm512_cmpeq_epi8_mask(v, tab)) & in;
    const __m512i folded = _mm512_sub_epi8(_mm512_or_si512(v, caseBit), a);
    t.whiteSpace += static_cast<std::uint32_t>(__builtin_popcountll(white));
    t.letters += static_cast<std::uint32_t>(__builtin_popcountll(_mm512_cmplt_epu8_mask(folded, alphabet) & in));
    const __mmask64 keep = in & ~white;
    _mm512_storeu_si512(symbols + n, _mm512_maskz_compress_epi8(keep, v));
    n += static_cast<std::size_t>(__builtin_popcountll(keep));
  }
  t.nonSpace += static_cast<std::uint32_t>(n);
  const std::size_t first = TallyFirstSymbols(symbols, n, t);
  const __m512i one = _mm512_set1_epi8(1);
  for (std::size_t i = first; i < n; i += 64) {
    const __mmask64 in = FirstBytes(n - i);
    const __m512i s = _mm512_maskz_loadu_epi8(in, symbols + i);
    const __m512i back1 = _mm512_maskz_loadu_epi8(in, symbols + i - 1);
    const __m512i back2 = _mm512_maskz_loadu_epi8(in, symbols + i - 2);
    const __mmask64 hits = _mm512_cmpeq_epi8_mask(s, back2) | _mm512_cmpeq_epi8_mask(s, _mm512_add_epi8(back1, one)) |
                           _mm512_cmpeq_epi8_mask(s, _mm512_add_epi8(back2, one));
    t.structure += static_cast<std::uint32_t>(__builtin_popcountll(hits & in));
  }
  KeepLastSymbols(symbols, n, t);
}

bool PlainCompressSupported() {
  __builtin_cpu_init();
  return __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw") &&
         __builtin_cpu_supports("avx512vbmi") && __builtin_cpu_supports("avx512vbmi2");
}
#else
void TallyPlainCompress(const std::uint8_t *bytes, std::size_t length, PlainTally &tally) {
  TallyPlainPortable(bytes, length, tally);
}
bool PlainCompressSupported() { return false; }
#endif

namespace {
using Tally = void (*)(const std::uint8_t *, std::size_t, PlainTally &);
const Tally kBestTally = PlainCompressSupported() ? TallyPlainCompress : TallyPlainPortable;
}  // namespace

void TallyPlain(const std::uint8_t *bytes, std::size_t length, PlainTally &tally) { kBestTally(bytes, length, tally); }

}  // namespace orlamo::thorough
