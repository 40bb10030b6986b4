/*
 * Checks NextPossibleRow, which gives the first position at or after `from` that may hold the high
 * byte of a row of 16-bit units. It is compared with SimpleNextRow, a slow version that applies
 * MayBeUnitHighByte to every second byte, first on fixed edge cases and then on a seeded random
 * sweep.
 */
#include "dravik/recovery/thorough/unit_rows.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "dravik/recovery/thorough/byte_classes.h"

namespace orlamo::thorough {
namespace {

// The same answer position by position from the byte rule. Bytes outside
// the buffer are unknown and rule nothing out (01 stands for them).
std::size_t SimpleNextRow(const std::vector<std::uint8_t> &b, std::size_t from) {
  const auto at = [&](std::size_t i, std::ptrdiff_t d) -> std::uint8_t {
    const std::ptrdiff_t k = static_cast<std::ptrdiff_t>(i) + d;
    // Signed arithmetic, so the neighbour before position 0 becomes -1 and reads as unknown
    // instead of wrapping to a huge index.
    return k < 0 || k >= static_cast<std::ptrdiff_t>(b.size()) ? 1 : b[static_cast<std::size_t>(k)];
  };
  for (std::size_t q = from;; ++q) {
    // Once the last high byte of a row at q would lie past the buffer, unknown bytes cannot rule q
    // out, so q is returned. This is why 30 bytes give 0 and 300 zeros give 300 - 38.
    if (q + kRowBytes - 1 > b.size()) return q;
    bool row = true;
    // High bytes sit at q, q + 2 and so on. Each is judged with the bytes on either side, which
    // covers the low bytes, and the loop stops at the first failure.
    for (std::size_t i = q; i < q + kRowBytes && row; i += 2) row = MayBeUnitHighByte(at(i, -1), b[i], at(i, 1));
    if (row) return q;
  }
}

std::vector<std::uint8_t> Bytes(const std::string &s) { return {s.begin(), s.end()}; }

// Each character becomes a little-endian unit, the letter then a zero, so the zeros are the high
// bytes. For "16-bit text right at the start" the row therefore begins at 1, not 0.
std::string Utf16Le(const std::string &ascii) {
  std::string out;
  for (char c : ascii) out += std::string{c, '\0'};
  return out;
}

TEST(UnitRowsTest, FindsTheFirstPositionThatMayStartARow) {
  struct Case {
    const char *name;
    std::string bytes;
    std::size_t from;
    std::size_t expected;
  };
  const std::string text = "The survey of the north field is finished and the report is attached. ";
  const std::string wide = Utf16Le("The survey of the north field is done.");
  const std::string zeros(300, '\0');
  const std::vector<Case> cases = {
      {"too short to judge", std::string(30, 'a'), 0, 0},
      {"8-bit text holds no row", text + text, 0, 2 * text.size() - 38},
      {"16-bit text right at the start", wide, 0, 1},
      {"16-bit text after 8-bit text", text + "end." + wide, 0, text.size() + 4 + 1},
      {"a space before 16-bit text may be the high byte of a unit", text + wide, 0, text.size() - 1},
      {"zeros hold no row", zeros, 0, 300 - 38},
      {"16-bit text after zeros: the last zero with a letter after it", zeros + wide, 0, 299},
      {"a row starting before `from` is not looked back at", wide + text, 20, 21},
      {"nineteen units and a letter pair", Utf16Le(std::string(19, 'x')) + "xy" + text, 0, 2 * 19 + 2 + text.size() - 38},
      {"spaces two apart are possible high bytes", std::string(80, ' ') + text, 0, 0},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<std::uint8_t> b = Bytes(c.bytes);
    // Both the reference and the fast version are held to the expected value, so a wrong case can
    // be told apart from a wrong NextPossibleRow.
    EXPECT_EQ(SimpleNextRow(b, c.from), c.expected) << "the table row itself is wrong";
    EXPECT_EQ(NextPossibleRow(b.data(), c.from, b.size()), c.expected);
  }
}

TEST(UnitRowsTest, AgreesWithTheByteRuleOnRandomInput) {
  std::mt19937 rng(99);
  // Bytes drawn mostly from the possible high bytes and zeros, so rows and
  // near-rows of every length turn up; now and then any byte.
  const std::uint8_t common[] = {0x00, 0x00, 0x00, 0x01, 0x05, 0x06, 0x1E, 0x20, 0x21, 0x22, 0xFE, 'a'};
  std::uniform_int_distribution<int> pickCommon(0, sizeof common - 1), any(0, 255), dice(0, 9);
  for (int round = 0; round < 3000; ++round) {
    std::vector<std::uint8_t> b(static_cast<std::size_t>(rng() % 400));
    // Every third round draws any byte on three dice faces in ten instead of one.
    const bool sparse = round % 3 == 0;
    for (std::uint8_t &x : b) {
      const int d = dice(rng);
      x = static_cast<std::uint8_t>(d == 0 || (sparse && d < 3) ? any(rng) : common[pickCommon(rng)]);
    }
    // Even positions from one class make long rows at one parity.
    if (round % 4 == 1)
      for (std::size_t i = 0; i < b.size(); i += 2) b[i] = 0x20;
    // `from` moves by 1 to 23 and may equal the size, where both must return `from`.
    for (std::size_t from = 0; from <= b.size(); from += 1 + rng() % 23) {
      ASSERT_EQ(NextPossibleRow(b.data(), from, b.size()), SimpleNextRow(b, from))
          << "round " << round << " from " << from << " size " << b.size();
    }
  }
}

}  // namespace
}  // namespace orlamo::thorough
