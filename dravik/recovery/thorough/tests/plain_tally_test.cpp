#include "dravik/recovery/thorough/plain_tally.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

namespace orlamo::thorough {
namespace {

// The compress way must tally as the portable one, which the keep
// counters' tests hold to adding bytes one by one: every length around the
// 64-byte steps up to a whole head, stretches of nothing but white space,
// counting and repeating patterns, and every kind of symbol before it.
TEST(PlainTallyTest, CompressTalliesAsPortable) {
  if (!PlainCompressSupported()) GTEST_SKIP() << "no AVX-512 byte compression on this processor";
  std::mt19937 rng(5);
  const std::string alphabet = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789 \t.,;:!?-()~";
  for (int round = 0; round < 2000; ++round) {
    std::size_t length = rng() % 200;
    if (round % 10 == 0) length = rng() % (kMostPlainTallied + 1);
    if (round % 50 == 0) length = kMostPlainTallied;
    const unsigned kind = rng() % 4;
    std::string stretch;
    for (std::size_t k = 0; k < length; ++k) {
      if (kind == 0) stretch += alphabet[rng() % alphabet.size()];
      if (kind == 1) stretch += static_cast<char>('a' + k % 3);
      if (kind == 2) stretch += rng() % 2 ? ' ' : '\t';
      if (kind == 3) stretch += static_cast<char>(0x20 + rng() % 0x5F);
    }
    // None, a plain symbol, or one of a 16-bit run's: a high one, or one
    // past FF.
    const std::uint32_t previous[] = {~0u, 0x20u + rng() % 0x5F, 0xFFu, 0x0416u, 0x7Du};
    PlainTally before;
    before.previous1 = previous[rng() % 5];
    before.previous2 = previous[rng() % 5];
    PlainTally portable = before, compressed = before;
    const auto *bytes = reinterpret_cast<const std::uint8_t *>(stretch.data());
    TallyPlainPortable(bytes, stretch.size(), portable);
    TallyPlainCompress(bytes, stretch.size(), compressed);
    ASSERT_TRUE(compressed == portable) << "round " << round << ", " << length << " bytes of kind " << kind;
  }
}

}  // namespace
}  // namespace orlamo::thorough
