#include "dravik/recovery/thorough/class_lookup.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "dravik/recovery/thorough/byte_classes.h"

namespace orlamo::thorough {
namespace {

// Every byte value, stretches of every length around the 64-byte steps,
// and nothing written past the stretch's end.
TEST(ClassLookupTest, PermuteLooksUpAsTheTable) {
  if (!PermuteLookupSupported()) GTEST_SKIP() << "no AVX-512 byte permutes on this processor";
  std::mt19937 rng(11);
  for (std::size_t n = 0; n <= 300; ++n) {
    std::vector<std::uint8_t> raw(n);
    // The stretch of 256 holds every byte value once.
    for (std::size_t i = 0; i < n; ++i) raw[i] = static_cast<std::uint8_t>(n == 256 ? i : rng());
    std::vector<std::uint8_t> classes(n + 64, 0xA5);
    LookUpFirstClassesPermute(raw.data(), classes.data(), n);
    for (std::size_t i = 0; i < n; ++i) ASSERT_EQ(classes[i], kFirstClasses[raw[i]]) << n << " bytes, at " << i;
    for (std::size_t i = n; i < classes.size(); ++i) ASSERT_EQ(classes[i], 0xA5) << n << " bytes, past at " << i;
  }
}

}  // namespace
}  // namespace orlamo::thorough
