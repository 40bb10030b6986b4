#include "dravik/recovery/thorough/text8_marks.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "dravik/recovery/thorough/byte_classes.h"

namespace orlamo::thorough {
namespace {

std::vector<std::uint8_t> MarkedOneByOne(std::vector<std::uint8_t> c, std::size_t from, std::size_t to) {
  for (std::size_t k = from; k < to; ++k)
    if (IsText8(c[k - 2], c[k - 1], c[k], c[k + 1])) c[k] |= kT8;
  return c;
}

std::vector<std::uint8_t> Marked(std::vector<std::uint8_t> c, std::size_t from, std::size_t to) {
  MarkText8(c.data(), from, to);
  return c;
}

// The classes of real bytes around the edges of the rule: a FOREIGN byte
// next to a letter, between two OK bytes, after two FOREIGN bytes, and the
// edges of the range, which must be neither crossed nor missed.
TEST(Text8MarksTest, MarksAsTheRuleDoes) {
  struct Case {
    const char *name;
    std::vector<std::uint8_t> bytes;
  };
  const std::uint8_t f = 0x80, e9 = 0xE9, unfit = 0x81;
  std::vector<std::uint8_t> twentyForeign(20, f);
  twentyForeign.insert(twentyForeign.begin(), {'a', 'b'});
  const Case cases[] = {
      {"foreign after a letter", {' ', ' ', 'a', f, '#', '#', '#', '#', '#', '#', '#', '#', '#', '#', '#', '#', '#', '#', '#', '#', ' '}},
      {"foreign between two OK bytes", {' ', ' ', '#', f, '#', e9, e9, '#', 0x01, f, 0x01, '#', '#', '#', '#', '#', '#', '#', '#', '#'}},
      {"third foreign in a row", twentyForeign},
      {"unfit bytes are no foreign", {'a', 'b', unfit, 'c', unfit, unfit, 'd', 'e', 'f', 'g', 'h', 'i', 'j', 'k', 'l', 'm', 'n', 'o', 'p', 'q', 'r'}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::uint8_t> classes;
    for (std::uint8_t b : c.bytes) classes.push_back(kFirstClasses[b]);
    const std::size_t to = classes.size() - 1;
    for (std::size_t from = 2; from <= to; ++from) {
      const auto expected = MarkedOneByOne(classes, from, to);
      ASSERT_EQ(Marked(classes, from, to), expected) << "from " << from;
    }
  }
}

// Both ways, over stretches that end anywhere in a 16- and a 64-byte step.
TEST(Text8MarksTest, AgreesWithTheRuleOnRandomClasses) {
  std::vector<void (*)(std::uint8_t *, std::size_t, std::size_t)> ways = {MarkText8Portable};
  if (MarkText8Avx512Supported()) ways.push_back(MarkText8Avx512);
  std::mt19937 rng(555);
  for (int round = 0; round < 2000; ++round) {
    std::vector<std::uint8_t> classes(3 + rng() % 300);
    // Any combination of bits, T8 among them, as well as those of real
    // bytes; a byte that is text by itself has T8 from the start.
    for (std::uint8_t &c : classes) {
      c = static_cast<std::uint8_t>(round % 2 ? rng() : kFirstClasses[rng() & 0xFF]);
      if (IsSeed(c)) c |= kT8;
    }
    const std::size_t to = classes.size() - 1;
    const std::size_t from = 2 + rng() % (to - 1);
    const auto expected = MarkedOneByOne(classes, from, to);
    for (auto way : ways) {
      std::vector<std::uint8_t> marked = classes;
      way(marked.data(), from, to);
      ASSERT_EQ(marked, expected) << "round " << round;
    }
  }
}

}  // namespace
}  // namespace orlamo::thorough
