#include "dravik/recovery/thorough/plain_stretch.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace orlamo::thorough {
namespace {

// The rule byte by byte, as the word step must reproduce it.
std::size_t SimpleStretch(const std::uint8_t *bytes, std::size_t length) {
  std::size_t n = 0;
  while (n < length && IsPlainByte(bytes[n])) ++n;
  return n;
}

std::size_t Stretch(const std::string &s) {
  return PlainStretch(reinterpret_cast<const std::uint8_t *>(s.data()), s.size());
}

TEST(PlainStretchTest, EndsAtTheFirstByteThatIsNotPlain) {
  struct Case {
    const char *name;
    std::string bytes;
    std::size_t expected;
  };
  const std::string letters = "abcdefghijklmnop";
  const std::vector<Case> cases = {
      {"empty", "", 0},
      {"all plain, several words", letters + letters, 32},
      {"space and tilde are the edges", std::string(" ~ ~ ~ ~ ~"), 10},
      {"tab inside a word", "abc\tdefgh", 9},
      {"line feed in the first word", "abc\ndefghijk", 3},
      {"CR in the second word", "abcdefghij\rk", 10},
      {"1F just below space", "abcdefghijklm\x1fnop", 13},
      {"7F just above tilde", "abcdefgh\x7fijklmnop", 8},
      {"high byte", "abcdefghijkl\x80", 12},
      {"FF as the first byte", "\xff" "abcdefghij", 0},
      {"NUL at the end of a word", std::string("abcdefg\0hij", 11), 7},
      {"short tail after full words", letters + "xy\x01", 18},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Stretch(c.bytes), c.expected);
  }
}

// Both ways, over stretches that end in every place of a word and of a
// 64-byte step.
TEST(PlainStretchTest, AgreesWithTheByteRuleOnRandomInput) {
  std::vector<std::size_t (*)(const std::uint8_t *, std::size_t)> ways = {PlainStretchPortable};
  if (PlainStretchAvx512Supported()) ways.push_back(PlainStretchAvx512);
  std::mt19937 rng(1234);
  // Mostly printable bytes so that long stretches occur, with every byte
  // value showing up now and then.
  std::uniform_int_distribution<int> printable(0x20, 0x7E), any(0, 255), pick(0, 255);
  for (int round = 0; round < 2000; ++round) {
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(round % 300));
    const int rarity = round % 3 == 0 ? 255 : 15;
    for (std::uint8_t &b : bytes)
      b = static_cast<std::uint8_t>(pick(rng) % (rarity + 1) == 0 ? any(rng) : printable(rng));
    for (auto way : ways) {
      for (std::size_t start = 0; start < bytes.size(); start += 5) {
        const std::size_t length = bytes.size() - start;
        ASSERT_EQ(way(bytes.data() + start, length), SimpleStretch(bytes.data() + start, length))
            << "round " << round << " start " << start;
      }
    }
  }
}

}  // namespace
}  // namespace orlamo::thorough
