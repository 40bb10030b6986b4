/*
 * Builds the six byte-class bit sets and the NUL count for one 512-byte sector with the widest
 * instruction set the processor offers. That set is picked once while static objects are set up.
 * Build goes through that choice, and BuildWith uses the set named by the caller. Every builder
 * writes each word of every set, since the sets start unset. CountNonPrintable shares the
 * printable test and finishes byte by byte.
 */
#include "dravik/recovery/classifier/classifier_byte_masks.h"

#include "dravik/recovery/classifier/classifier_bytes.h"

#if defined(__x86_64__) && defined(__GNUC__)
#define ORLAMO_X86_MASKS 1
#include <immintrin.h>
#endif

namespace orlamo::classifier {

namespace {

// The order here must match the field order in Target's array, which maps each class to its set.
enum Class { kNulClass, kPrintableClass, kCrClass, kLfClass, kEofClass, kVtClass, kClassCount };

Bits512 &Target(ByteMasks &m, Class c) {
  Bits512 *sets[kClassCount] = {&m.nul, &m.printable, &m.cr, &m.lf, &m.eof, &m.vt};
  return *sets[c];
}

ByteMasks BuildScalar(const std::uint8_t *sector) {
  ByteMasks m;
  // Words are gathered here, zeroed, and copied over at the end, because the sets in m start unset
  // and OR-ing into them would keep leftover bits.
  std::uint64_t words[kClassCount][Bits512::kWords] = {};
  for (int i = 0; i < kSectorSize; ++i) {
    const std::uint8_t b = sector[i];
    const int j = i >> 6;
    // Byte i goes to bit i & 63 of word i >> 6, so byte 70 lands in word 1, bit 6.
    const int bit = i & 63;
    words[kNulClass][j] |= std::uint64_t{b == kNul} << bit;
    words[kPrintableClass][j] |= std::uint64_t{IsPrintable(b)} << bit;
    words[kCrClass][j] |= std::uint64_t{b == kCr} << bit;
    words[kLfClass][j] |= std::uint64_t{b == kLf} << bit;
    words[kEofClass][j] |= std::uint64_t{b == kEof} << bit;
    words[kVtClass][j] |= std::uint64_t{b == kVt} << bit;
  }
  for (int c = 0; c < kClassCount; ++c) {
    for (int j = 0; j < Bits512::kWords; ++j) Target(m, static_cast<Class>(c)).Word(j) = words[c][j];
  }
  m.nulCount = m.nul.Count();
  return m;
}

#if defined(ORLAMO_X86_MASKS)

// movemask gives one bit per byte lane; the 16 bits are widened unsigned so that a shift of up to
// 48 places them in the word.
std::uint64_t Lanes16(__m128i eq) { return static_cast<std::uint16_t>(_mm_movemask_epi8(eq)); }

ByteMasks BuildSse2(const std::uint8_t *sector) {
  ByteMasks m;
  const __m128i zero = _mm_setzero_si128();
  const __m128i cr = _mm_set1_epi8(kCr);
  const __m128i lf = _mm_set1_epi8(kLf);
  const __m128i eof = _mm_set1_epi8(kEof);
  const __m128i vt = _mm_set1_epi8(kVt);
  const __m128i low = _mm_set1_epi8(0x20);
  const __m128i high = _mm_set1_epi8(0x7E);
  for (int j = 0; j < Bits512::kWords; ++j) {
    std::uint64_t words[kClassCount] = {};
    for (int part = 0; part < 4; ++part) {
      const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i *>(sector + j * 64 + part * 16));
      // Sixteen-byte part p of word j fills bits 16p to 16p + 15, so byte 70 (word 1, part 0)
      // becomes bit 6.
      const int shift = part * 16;
      // Saturating subtraction gives zero exactly when b >= 0x20 (first)
      // and when b <= 0x7E (second); SSE2 has no unsigned byte compare.
      const __m128i printable =
          _mm_and_si128(_mm_cmpeq_epi8(_mm_subs_epu8(low, v), zero), _mm_cmpeq_epi8(_mm_subs_epu8(v, high), zero));
      words[kNulClass] |= Lanes16(_mm_cmpeq_epi8(v, zero)) << shift;
      words[kPrintableClass] |= Lanes16(printable) << shift;
      words[kCrClass] |= Lanes16(_mm_cmpeq_epi8(v, cr)) << shift;
      words[kLfClass] |= Lanes16(_mm_cmpeq_epi8(v, lf)) << shift;
      words[kEofClass] |= Lanes16(_mm_cmpeq_epi8(v, eof)) << shift;
      words[kVtClass] |= Lanes16(_mm_cmpeq_epi8(v, vt)) << shift;
    }
    for (int c = 0; c < kClassCount; ++c) Target(m, static_cast<Class>(c)).Word(j) = words[c];
  }
  m.nulCount = m.nul.Count();
  return m;
}

// The cast to 32 unsigned bits stops a set lane 31 from sign-extending through bits 32 to 63 when
// the mask is widened.
[[gnu::target("avx2")]] std::uint64_t Lanes32(__m256i eq) {
  return static_cast<std::uint32_t>(_mm256_movemask_epi8(eq));
}

// Every processor with AVX2 or AVX-512 also counts bits in one instruction.
[[gnu::target("avx2,popcnt")]] ByteMasks BuildAvx2(const std::uint8_t *sector) {
  ByteMasks m;
  int nuls = 0;
  const __m256i zero = _mm256_setzero_si256();
  const __m256i cr = _mm256_set1_epi8(kCr);
  const __m256i lf = _mm256_set1_epi8(kLf);
  const __m256i eof = _mm256_set1_epi8(kEof);
  const __m256i vt = _mm256_set1_epi8(kVt);
  const __m256i low = _mm256_set1_epi8(0x20);
  const __m256i high = _mm256_set1_epi8(0x7E);
  for (int j = 0; j < Bits512::kWords; ++j) {
    std::uint64_t words[kClassCount] = {};
    for (int part = 0; part < 2; ++part) {
      const __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i *>(sector + j * 64 + part * 32));
      const int shift = part * 32;
      // A byte is printable exactly when clamping it to 0x20 .. 0x7E leaves it unchanged. 0x1F
      // clamps to 0x20 and 0x80 clamps to 0x7E, so both differ from the original and fail.
      const __m256i printable = _mm256_cmpeq_epi8(_mm256_min_epu8(_mm256_max_epu8(v, low), high), v);
      words[kNulClass] |= Lanes32(_mm256_cmpeq_epi8(v, zero)) << shift;
      words[kPrintableClass] |= Lanes32(printable) << shift;
      words[kCrClass] |= Lanes32(_mm256_cmpeq_epi8(v, cr)) << shift;
      words[kLfClass] |= Lanes32(_mm256_cmpeq_epi8(v, lf)) << shift;
      words[kEofClass] |= Lanes32(_mm256_cmpeq_epi8(v, eof)) << shift;
      words[kVtClass] |= Lanes32(_mm256_cmpeq_epi8(v, vt)) << shift;
    }
    for (int c = 0; c < kClassCount; ++c) Target(m, static_cast<Class>(c)).Word(j) = words[c];
    // NULs are counted per word while the word is at hand, instead of in a second pass over the
    // set.
    nuls += static_cast<int>(_mm_popcnt_u64(words[kNulClass]));
  }
  m.nulCount = nuls;
  return m;
}

[[gnu::target("avx512f,avx512bw,popcnt")]] ByteMasks BuildAvx512(const std::uint8_t *sector) {
  ByteMasks m;
  int nuls = 0;
  const __m512i zero = _mm512_setzero_si512();
  const __m512i cr = _mm512_set1_epi8(kCr);
  const __m512i lf = _mm512_set1_epi8(kLf);
  const __m512i eof = _mm512_set1_epi8(kEof);
  const __m512i vt = _mm512_set1_epi8(kVt);
  const __m512i low = _mm512_set1_epi8(0x20);
  const __m512i span = _mm512_set1_epi8(0x7E - 0x20);
  for (int j = 0; j < Bits512::kWords; ++j) {
    const __m512i v = _mm512_loadu_si512(sector + j * 64);
    m.nul.Word(j) = _mm512_cmpeq_epi8_mask(v, zero);
    nuls += static_cast<int>(_mm_popcnt_u64(m.nul.Word(j)));
    // Subtracting 0x20 wraps bytes below it high, so one unsigned compare against 0x5E covers the
    // range. 0x10 becomes 0xF0 and 0x7F becomes 0x5F, both above 0x5E.
    m.printable.Word(j) = _mm512_cmple_epu8_mask(_mm512_sub_epi8(v, low), span);
    m.cr.Word(j) = _mm512_cmpeq_epi8_mask(v, cr);
    m.lf.Word(j) = _mm512_cmpeq_epi8_mask(v, lf);
    m.eof.Word(j) = _mm512_cmpeq_epi8_mask(v, eof);
    m.vt.Word(j) = _mm512_cmpeq_epi8_mask(v, vt);
  }
  m.nulCount = nuls;
  return m;
}

#endif

using Builder = ByteMasks (*)(const std::uint8_t *);

Builder BuilderFor(MaskIsa isa) {
  switch (isa) {
#if defined(ORLAMO_X86_MASKS)
    case MaskIsa::kSse2: return BuildSse2;
    case MaskIsa::kAvx2: return BuildAvx2;
    case MaskIsa::kAvx512: return BuildAvx512;
#endif
    // Scalar, and every set when the x86 builders are not compiled in.
    default: return BuildScalar;
  }
}

MaskIsa BestIsa() {
  // Widest first, so the first supported set is the best one.
  for (MaskIsa isa : {MaskIsa::kAvx512, MaskIsa::kAvx2, MaskIsa::kSse2}) {
    if (ByteMasks::Supported(isa)) return isa;
  }
  return MaskIsa::kScalar;
}

const Builder kBestBuilder = BuilderFor(BestIsa());

}  // namespace

bool ByteMasks::Supported(MaskIsa isa) {
#if defined(ORLAMO_X86_MASKS)
  // Also called while static objects are set up, before the run-time
  // library has looked at the processor.
  __builtin_cpu_init();
  switch (isa) {
    case MaskIsa::kScalar:
    // SSE2 is part of the x86-64 base instruction set.
    case MaskIsa::kSse2: return true;
    case MaskIsa::kAvx2: return __builtin_cpu_supports("avx2");
    case MaskIsa::kAvx512: return __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw");
  }
  return false;
#else
  return isa == MaskIsa::kScalar;
#endif
}

int CountNonPrintable(const std::uint8_t *bytes, int length) {
  int count = 0;
  int i = 0;
#if defined(ORLAMO_X86_MASKS)
  const __m128i zero = _mm_setzero_si128();
  const __m128i low = _mm_set1_epi8(0x20);
  const __m128i high = _mm_set1_epi8(0x7E);
  const __m128i one = _mm_set1_epi8(1);
  // Each byte lane counts the non-printable bytes that fall in it, one per
  // round at most; the lanes are summed before they could overflow.
  const auto sum = [&](__m128i lanes) {
    const __m128i sums = _mm_sad_epu8(lanes, zero);
    // The sum of absolute differences against zero adds each half's eight bytes into a 64-bit
    // field. The low field is read from the low 32 bits and the high one from 16-bit element 4.
    return _mm_cvtsi128_si32(sums) + _mm_extract_epi16(sums, 4);
  };
  __m128i lanes = zero;
  int rounds = 0;
  for (; i + 16 <= length; i += 16) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i *>(bytes + i));
    const __m128i outside = _mm_or_si128(_mm_subs_epu8(low, v), _mm_subs_epu8(v, high));
    // Bytes that are zero in `outside` are printable; the rest add one to their byte lane.
    lanes = _mm_add_epi8(lanes, _mm_andnot_si128(_mm_cmpeq_epi8(outside, zero), one));
    // With sixteen bytes per round, this flush first fires after 255 rounds, that is, for lengths
    // of 4080 bytes or more.
    if (++rounds == 255) {
      count += sum(lanes);
      lanes = zero;
      rounds = 0;
    }
  }
  count += sum(lanes);
#endif
  // The bytes past the last full 16 go one by one, as do all bytes without the x86 path. A length
  // of 40 takes bytes 0 .. 31 in two rounds and bytes 32 .. 39 here; a length of zero or less
  // returns 0.
  for (; i < length; ++i) count += IsPrintable(bytes[i]) ? 0 : 1;
  return count;
}

// kBestBuilder is fixed at start, so each call costs one indirect call.
ByteMasks ByteMasks::Build(const std::uint8_t *sector) { return kBestBuilder(sector); }

ByteMasks ByteMasks::BuildWith(MaskIsa isa, const std::uint8_t *sector) { return BuilderFor(isa)(sector); }

}  // namespace orlamo::classifier
