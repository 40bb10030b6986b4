#include "dravik/recovery/thorough/class_lookup.h"

#if defined(__x86_64__)
#include <immintrin.h>
#endif

#include "dravik/recovery/thorough/byte_classes.h"

namespace orlamo::thorough {

// Kept scalar: GCC's vector code can only gather the lookups through the
// stack, and measured a third slower.
#if defined(__GNUC__) && !defined(__clang__)
__attribute__((optimize("no-tree-vectorize")))
#endif
void LookUpFirstClassesPortable(const std::uint8_t *raw, std::uint8_t *classes, std::size_t n) {
  for (std::size_t i = 0; i < n; ++i) classes[i] = kFirstClasses[raw[i]];
}

#if defined(__x86_64__)
// The table is four registers of 64 entries: two permutes pick from the
// low and the high half, the byte's top bit chooses between them.
[[gnu::target("avx512f,avx512bw,avx512vbmi")]] void LookUpFirstClassesPermute(const std::uint8_t *raw,
                                                                             std::uint8_t *classes, std::size_t n) {
  const __m512i low0 = _mm512_loadu_si512(kFirstClasses.data());
  const __m512i low1 = _mm512_loadu_si512(kFirstClasses.data() + 64);
  const __m512i high0 = _mm512_loadu_si512(kFirstClasses.data() + 128);
  const __m512i high1 = _mm512_loadu_si512(kFirstClasses.data() + 192);
  for (std::size_t i = 0; i < n; i += 64) {
    const __mmask64 in = n - i >= 64 ? ~__mmask64{0} : (__mmask64{1} << (n - i)) - 1;
    const __m512i v = _mm512_maskz_loadu_epi8(in, raw + i);
    const __m512i low = _mm512_permutex2var_epi8(low0, v, low1);
    const __m512i high = _mm512_permutex2var_epi8(high0, v, high1);
    _mm512_mask_storeu_epi8(classes + i, in, _mm512_mask_blend_epi8(_mm512_movepi8_mask(v), low, high));
  }
}

bool PermuteLookupSupported() {
  __builtin_cpu_init();
  return __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw") &&
         __builtin_cpu_supports("avx512vbmi");
}
#else
void LookUpFirstClassesPermute(const std::uint8_t *raw, std::uint8_t *classes, std::size_t n) {
  LookUpFirstClassesPortable(raw, classes, n);
}
bool PermuteLookupSupported() { return false; }
#endif

namespace {
using Lookup = void (*)(const std::uint8_t *, std::uint8_t *, std::size_t);
const Lookup kBestLookup = PermuteLookupSupported() ? LookUpFirstClassesPermute : LookUpFirstClassesPortable;
}  // namespace

void LookUpFirstClasses(const std::uint8_t *raw, std::uint8_t *classes, std::size_t n) {
  kBestLookup(raw, classes, n);
}

}  // namespace orlamo::thorough
