#include "dravik/recovery/thorough/utf8_leads.h"

#include <gtest/gtest.h>

#include <random>

namespace orlamo::thorough {
namespace {

bool IsLead(std::uint8_t self, std::uint8_t next) { return self >= 0xC2 && (next & 0xC0) == 0x80; }

// Both ways against the rule itself, over bytes crowded with leads and
// continuation bytes and the values beside their edges, the 65th byte
// included.
TEST(Utf8LeadsTest, EveryWayMarksLeadsFollowedByAContinuation) {
  std::mt19937 rng(21);
  const std::uint8_t edges[] = {0x7F, 0x80, 0xBF, 0xC0, 0xC1, 0xC2, 0xDF, 0xE0, 0xF4, 0xFF, 'a', 0x00};
  const bool avx512 = Utf8LeadsAvx512Supported();
  std::uint8_t bytes[65];
  for (int round = 0; round < 20000; ++round) {
    for (std::uint8_t &b : bytes) b = rng() % 3 ? edges[rng() % sizeof edges] : static_cast<std::uint8_t>(rng());
    std::uint64_t expected = 0;
    for (unsigned j = 0; j < 64; ++j)
      if (IsLead(bytes[j], bytes[j + 1])) expected |= std::uint64_t{1} << j;
    ASSERT_EQ(Utf8LeadsPortable(bytes), expected) << round;
    if (avx512) ASSERT_EQ(Utf8LeadsAvx512(bytes), expected) << round;
  }
}

}  // namespace
}  // namespace orlamo::thorough
