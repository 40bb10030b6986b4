/*
 * Builds the UnitMasks for 64 positions from 65 bytes, either with a portable loop over each
 * position or with AVX-512 byte compares that give the same masks. The AVX-512 way tests each byte
 * on its own for a set of predicates, then ANDs the predicates of a unit's low and high byte into
 * the text, space and letter masks. Swapping which load counts as the low byte gives the other
 * byte order. The choice between the two ways is made once, at static initialisation, and every
 * call of UnitMasksOf64 goes through it.
 */
#include "dravik/recovery/thorough/unit_masks.h"

#if defined(__x86_64__)
#include <immintrin.h>
#endif

#include "dravik/recovery/thorough/byte_classes.h"
#include "dravik/recovery/thorough/text_conversion.h"

namespace orlamo::thorough {

UnitMasks UnitMasksPortable(const std::uint8_t *bytes) {
  UnitMasks m;
  for (unsigned j = 0; j < 64; ++j) {
    // units[0] reads bytes[j] as the low byte (little-endian) and units[1] as the high byte
    // (big-endian). At j = 63 this reads bytes[64], hence the 65 bytes.
    const std::uint16_t units[2] = {static_cast<std::uint16_t>(bytes[j] | bytes[j + 1] << 8),
                                    static_cast<std::uint16_t>(bytes[j] << 8 | bytes[j + 1])};
    for (int order = 0; order < 2; ++order) {
      const std::uint64_t bit = std::uint64_t{1} << j;
      if (IsText16(units[order])) m.text[order] |= bit;
      if (units[order] == 0x20) m.space[order] |= bit;
      if (IsLatinLetter(units[order])) m.letter[order] |= bit;
    }
  }
  return m;
}

#if defined(__x86_64__)
namespace {

// What one byte can be in a unit, for 64 bytes.
struct BytePredicates {
  __mmask64 zero, lowOfLatin1, highAnyLow, is20, is21, upToCF, upTo5F, isFF, isFE, letter, space;
};

[[gnu::target("avx512f,avx512bw")]] __mmask64 InRange(__m512i x, std::uint8_t first, std::uint8_t last) {
  // The subtraction wraps, so one unsigned compare tests both ends. For example, x = 05 with first
  // 09 becomes FC, which is above 09 - 09 + ... the width 04, so it is out of range.
  return _mm512_cmple_epu8_mask(_mm512_sub_epi8(x, _mm512_set1_epi8(static_cast<char>(first))),
                                _mm512_set1_epi8(static_cast<char>(last - first)));
}

[[gnu::target("avx512f,avx512bw")]] __mmask64 Is(__m512i x, std::uint8_t value) {
  return _mm512_cmpeq_epi8_mask(x, _mm512_set1_epi8(static_cast<char>(value)));
}

[[gnu::target("avx512f,avx512bw")]] BytePredicates PredicatesOf(__m512i x) {
  BytePredicates p;
  p.zero = Is(x, 0x00);
  // The low bytes a unit of high byte 00 may have.
  p.lowOfLatin1 = Is(x, 0x07) | InRange(x, 0x09, 0x0D) | InRange(x, 0x13, 0x15) | InRange(x, 0x1E, 0x7E) |
                  InRange(x, 0xA0, 0xFF);
  p.highAnyLow = InRange(x, 0x01, 0x05) | Is(x, 0x1E);
  p.is20 = Is(x, 0x20);
  p.is21 = Is(x, 0x21);
  p.upToCF = InRange(x, 0x00, 0xCF);
  p.upTo5F = InRange(x, 0x00, 0x5F);
  p.isFF = Is(x, 0xFF);
  p.isFE = Is(x, 0xFE);
  p.letter = InRange(x, 'A', 'Z') | InRange(x, 'a', 'z') | (InRange(x, 0xC0, 0xFF) & ~Is(x, 0xD7) & ~Is(x, 0xF7));
  p.space = p.is20;
  return p;
}

void Combine(const BytePredicates &low, const BytePredicates &high, int order, UnitMasks &m) {
  m.text[order] = (high.zero & low.lowOfLatin1) | high.highAnyLow | (high.is20 & low.upToCF) |
                  (high.is21 & low.upTo5F) | (low.isFF & high.isFE);
  m.space[order] = high.zero & low.space;
  m.letter[order] = high.zero & low.letter;
}

}  // namespace

[[gnu::target("avx512f,avx512bw")]] UnitMasks UnitMasksAvx512(const std::uint8_t *bytes) {
  const BytePredicates first = PredicatesOf(_mm512_loadu_si512(bytes));
  // The second load starts one byte on, so its byte j is bytes[j + 1]. Order 0 takes the first
  // load as low bytes and the second as high; order 1 swaps them.
  const BytePredicates second = PredicatesOf(_mm512_loadu_si512(bytes + 1));
  UnitMasks m;
  Combine(first, second, 0, m);
  Combine(second, first, 1, m);
  return m;
}

bool UnitMasksAvx512Supported() {
  __builtin_cpu_init();
  return __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw");
}
#else
UnitMasks UnitMasksAvx512(const std::uint8_t *bytes) { return UnitMasksPortable(bytes); }
bool UnitMasksAvx512Supported() { return false; }
#endif

namespace {
using Build = UnitMasks (*)(const std::uint8_t *);
// Fixed before any call, so every call in one run of the program gives masks from the same way.
const Build kBestBuild = UnitMasksAvx512Supported() ? UnitMasksAvx512 : UnitMasksPortable;
}  // namespace

UnitMasks UnitMasksOf64(const std::uint8_t *bytes) { return kBestBuild(bytes); }

}  // namespace orlamo::thorough
