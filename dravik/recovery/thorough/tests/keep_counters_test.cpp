#include "dravik/recovery/thorough/keep_counters.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

#include "dravik/recovery/thorough/byte_classes.h"

namespace orlamo::thorough {
namespace {

void AddOneByOne(KeepCounters &counters, const std::string &bytes) {
  for (char ch : bytes) {
    const auto b = static_cast<std::uint8_t>(ch);
    counters.Add(b, {false, (StaticClasses(b) & kAlpha) != 0});
  }
}

std::size_t AddAtOnce(KeepCounters &counters, const std::string &bytes) {
  return counters.AddPlain(reinterpret_cast<const std::uint8_t *>(bytes.data()), bytes.size());
}

// Plain bytes at once must leave every counter as adding them one by one
// does: spaces and tabs, letters, and the structure test that looks two
// non-space symbols back, across the calls.
TEST(KeepCountersTest, PlainBytesAtOnceCountAsOneByOne) {
  struct Case {
    const char *name;
    std::string before;  // added one by one first
    std::string plain;
  };
  const Case cases[] = {
      {"prose", "", "The survey of the north field is finished."},
      {"counting up across the call", "ab", "cdefg"},
      {"repeats two back over spaces", "x y", " x\tx yx"},
      {"letters at the edges of the alphabet", "", "@AZ[`az{"},
      {"white space only", "", " \t \t  "},
      {"head filled in the middle", std::string(4090, 'q'), "abcdefghijklmnop"},
      {"head already full", std::string(4096, 'q'), "abc def"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    KeepCounters single, bulk;
    AddOneByOne(single, c.before + c.plain);
    AddOneByOne(bulk, c.before);
    const std::size_t taken = AddAtOnce(bulk, c.plain);
    EXPECT_EQ(taken, std::min<std::size_t>(c.plain.size(), kHeadCharacters - std::min<std::size_t>(c.before.size(), kHeadCharacters)));
    EXPECT_TRUE(bulk == single);
  }
}

TEST(KeepCountersTest, PlainBytesAtOnceAgreeOnRandomStretches) {
  std::mt19937 rng(77);
  const std::string alphabet = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789 \t.,;:!?-()";
  for (int round = 0; round < 300; ++round) {
    KeepCounters single, bulk;
    // Stretches of every length, some of them one long counting or
    // repeating pattern, up to and past a full head.
    for (int part = 0; part < 40; ++part) {
      std::string stretch;
      const std::size_t n = rng() % 300;
      const bool pattern = rng() % 4 == 0;
      for (std::size_t k = 0; k < n; ++k)
        stretch += pattern ? static_cast<char>('a' + (k % 3)) : alphabet[rng() % alphabet.size()];
      AddOneByOne(single, stretch);
      AddAtOnce(bulk, stretch);
      ASSERT_TRUE(bulk == single) << "round " << round << " part " << part;
    }
  }
}

}  // namespace
}  // namespace orlamo::thorough
