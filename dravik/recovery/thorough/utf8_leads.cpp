#include "dravik/recovery/thorough/utf8_leads.h"

#include <bit>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

#include "dravik/recovery/thorough/word_load.h"

namespace orlamo::thorough {
namespace {

// The high bit of each byte of C2 or above: adding 3E to the low seven
// bits carries into the high bit exactly from 42 on, and never into the
// next byte.
std::uint64_t PossibleLeads(std::uint64_t w) { return ((w & kLowBits) + 0x3E3E3E3E3E3E3E3Eull) & w & kHighBits; }

// The high bit of each byte in 80-BF: high bit set, the next one clear.
std::uint64_t ContinuationBits(std::uint64_t w) { return w & ~(w << 1) & kHighBits; }

}  // namespace

std::uint64_t Utf8LeadsPortable(const std::uint8_t *bytes) {
  std::uint64_t mask = 0;
  for (unsigned w = 0; w < 64; w += 8) {
    // The word one byte on holds each byte's follower.
    const std::uint64_t leads = PossibleLeads(LoadWord(bytes + w)) & ContinuationBits(LoadWord(bytes + w + 1));
    for (std::uint64_t left = leads; left != 0; left &= left - 1)
      mask |= std::uint64_t{1} << (w + static_cast<unsigned>(std::countr_zero(left)) / 8);
  }
  return mask;
}

#if defined(__x86_64__)
[[gnu::target("avx512f,avx512bw")]] std::uint64_t Utf8LeadsAvx512(const std::uint8_t *bytes) {
  const __m512i self = _mm512_loadu_si512(bytes);
  const __m512i next = _mm512_loadu_si512(bytes + 1);
  const __mmask64 leads = _mm512_cmpge_epu8_mask(self, _mm512_set1_epi8(static_cast<char>(0xC2)));
  const __mmask64 continued = _mm512_cmpeq_epi8_mask(_mm512_and_si512(next, _mm512_set1_epi8(static_cast<char>(0xC0))),
                                                     _mm512_set1_epi8(static_cast<char>(0x80)));
  return leads & continued;
}

bool Utf8LeadsAvx512Supported() {
  __builtin_cpu_init();
  return __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw");
}
#else
std::uint64_t Utf8LeadsAvx512(const std::uint8_t *bytes) { return Utf8LeadsPortable(bytes); }
bool Utf8LeadsAvx512Supported() { return false; }
#endif

namespace {
using Leads = std::uint64_t (*)(const std::uint8_t *);
const Leads kBestLeads = Utf8LeadsAvx512Supported() ? Utf8LeadsAvx512 : Utf8LeadsPortable;
}  // namespace

std::uint64_t Utf8Leads64(const std::uint8_t *bytes) { return kBestLeads(bytes); }

}  // namespace orlamo::thorough
