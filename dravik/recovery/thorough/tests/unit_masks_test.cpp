/*
 * Checks the masks that classify 16-bit units at each of 64 byte positions. Each mask is built
 * from 65 bytes so that the unit at position 63 has its second byte, and it is compared with
 * IsText16, IsLatinLetter and the space test in both byte orders, for the portable builder and,
 * where the processor has it, the AVX-512 one. It also checks that WideCandidates::Step64, fed
 * those masks, leaves the same candidates as Step called at every byte.
 */
#include "dravik/recovery/thorough/unit_masks.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "dravik/recovery/thorough/byte_classes.h"
#include "dravik/recovery/thorough/tests/recording_sink.h"
#include "dravik/recovery/thorough/text_conversion.h"
#include "dravik/recovery/thorough/wide_candidates.h"

namespace orlamo::thorough {
namespace {

using testing::Lines;
using testing::Wide;

bool Bit(std::uint64_t mask, unsigned j) { return (mask >> j) & 1; }

// Order 0 reads the unit low byte first and order 1 high byte first: bytes 0x20 0x00 give 0x0020,
// a space, in order 0 and 0x2000 in order 1.
void ExpectUnitAt(const UnitMasks &m, const std::uint8_t *bytes, unsigned j) {
  const std::uint16_t units[2] = {static_cast<std::uint16_t>(bytes[j] | bytes[j + 1] << 8),
                                  static_cast<std::uint16_t>(bytes[j] << 8 | bytes[j + 1])};
  for (int order = 0; order < 2; ++order) {
    ASSERT_EQ(Bit(m.text[order], j), IsText16(units[order])) << std::hex << units[order];
    ASSERT_EQ(Bit(m.space[order], j), units[order] == 0x20) << std::hex << units[order];
    ASSERT_EQ(Bit(m.letter[order], j), IsLatinLetter(units[order])) << std::hex << units[order];
  }
}

// Every pair of bytes, as the first unit and as the last (whose second
// byte is the 65th), in both builders.
TEST(UnitMasksTest, EveryUnitAsTheRule) {
  // The portable builder is always tested; the AVX-512 one only where UnitMasksAvx512Supported
  // reports it.
  std::vector<UnitMasks (*)(const std::uint8_t *)> builders = {UnitMasksPortable};
  if (UnitMasksAvx512Supported()) builders.push_back(UnitMasksAvx512);
  std::uint8_t bytes[65] = {};
  for (auto build : builders) {
    // All 65536 byte pairs, written at positions 0 and 63 at once, while every other byte stays
    // zero.
    for (unsigned pair = 0; pair < 0x10000; ++pair) {
      bytes[0] = bytes[63] = static_cast<std::uint8_t>(pair & 0xFF);
      bytes[1] = bytes[64] = static_cast<std::uint8_t>(pair >> 8);
      const UnitMasks m = build(bytes);
      ExpectUnitAt(m, bytes, 0);
      ExpectUnitAt(m, bytes, 63);
      // An ASSERT inside ExpectUnitAt returns only from that helper, so the test stops here rather
      // than fail 65536 more times.
      if (::testing::Test::HasFatalFailure()) return;
    }
  }
}

TEST(UnitMasksTest, Avx512BuildsThePortableMasks) {
  if (!UnitMasksAvx512Supported()) GTEST_SKIP() << "no AVX-512 on this processor";
  // A fixed seed makes any failing round repeat exactly.
  std::mt19937 rng(3);
  const std::uint8_t likely[] = {0x00, 0x20, 0x21, 0x1E, 0x03, 0xFE, 0xFF, 'a', 'Z', 0xC0, 0xD7, 0xCF, 0x5F, 0x07};
  std::uint8_t bytes[65];
  for (int round = 0; round < 20000; ++round) {
    // Each byte comes from the likely list half the time and is fully random otherwise.
    for (std::uint8_t &b : bytes) b = rng() % 2 ? likely[rng() % sizeof likely] : static_cast<std::uint8_t>(rng());
    const UnitMasks a = UnitMasksAvx512(bytes), p = UnitMasksPortable(bytes);
    for (int order = 0; order < 2; ++order) {
      ASSERT_EQ(a.text[order], p.text[order]) << round;
      ASSERT_EQ(a.space[order], p.space[order]) << round;
      ASSERT_EQ(a.letter[order], p.letter[order]) << round;
    }
  }
}

// 16-bit text of every length around the 20-unit floor and past a head,
// in both orders and parities, between random bytes and zeros.
std::string WideMix(unsigned seed) {
  std::mt19937 rng(seed);
  std::string disk;
  for (int part = 0; part < 120; ++part) {
    const unsigned kind = rng() % 5;
    if (kind == 0) {
      for (unsigned n = rng() % 100; n > 0; --n) disk += static_cast<char>(rng());
    } else if (kind == 1) {
      disk.append(rng() % 9, '\0');
    } else {
      // Kinds 2 to 4 are wide text, kind 3 in big-endian order; kind 4 is followed by the bytes FE
      // FF.
      std::string text = Lines(1 + static_cast<int>(rng() % 3)) + "Caf\xE9 d\xE9j\xE0 vu. ";
      // 15 to 54 characters straddle the 20-unit floor; every tenth part may reach 5014.
      text.resize(15 + rng() % (part % 10 == 0 ? 5000 : 40));
      disk += Wide(text, kind == 3);
      if (kind == 4) disk += "\xFE\xFF";
    }
  }
  return disk;
}

// Step64 leaves the candidates as 64 calls of Step do, wherever the
// blocks fall.
TEST(UnitMasksTest, Step64AsStepAtEveryUnit) {
  for (unsigned seed = 1; seed <= 4; ++seed) {
    const std::string disk = WideMix(seed);
    const auto *bytes = reinterpret_cast<const std::uint8_t *>(disk.data());
    // Block starts at byte 0, 1 and 37, so 64-byte blocks fall at both parities against the text.
    for (std::size_t shift : {0u, 1u, 37u}) {
      SCOPED_TRACE(::testing::Message() << "seed " << seed << ", blocks from " << shift);
      WideCandidates single, blocks;
      for (std::size_t u = 0; u + 1 < disk.size(); ++u) single.Step(u, bytes[u], bytes[u + 1]);
      std::size_t u = 0;
      for (; u < shift; ++u) blocks.Step(u, bytes[u], bytes[u + 1]);
      // u + 65 <= size because UnitMasksOf64 reads 65 bytes for 64 units.
      for (; u + 65 <= disk.size(); u += 64) blocks.Step64(u, bytes + u, UnitMasksOf64(bytes + u));
      for (; u + 1 < disk.size(); ++u) blocks.Step(u, bytes[u], bytes[u + 1]);
      // Both are closed before the comparison, so candidates still open at the end of the data are
      // compared too.
      single.CloseAll();
      blocks.CloseAll();
      ASSERT_EQ(blocks.EndId(), single.EndId());
      ASSERT_GT(single.EndId(), 50u);
      for (std::uint64_t id = 0; id < single.EndId(); ++id) {
        const WideCandidates::Candidate &a = blocks.At(id), &b = single.At(id);
        SCOPED_TRACE(id);
        EXPECT_EQ(a.start, b.start);
        EXPECT_EQ(a.end, b.end);
        EXPECT_EQ(a.bigEndian, b.bigEndian);
        EXPECT_EQ(a.units, b.units);
        EXPECT_EQ(a.spaces, b.spaces);
        EXPECT_EQ(a.letters, b.letters);
      }
    }
  }
}

}  // namespace
}  // namespace orlamo::thorough
