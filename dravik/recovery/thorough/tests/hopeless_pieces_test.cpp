#include "dravik/recovery/thorough/hopeless_pieces.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "dravik/recovery/thorough/byte_classes.h"

namespace orlamo::thorough {
namespace {

// Classes as the scanner gives them, T8 included.
std::vector<std::uint8_t> ClassesOf(const std::vector<std::uint8_t> &raw) {
  std::vector<std::uint8_t> c(raw.size());
  std::size_t utf8Until = 0;
  for (std::size_t i = 0; i < raw.size(); ++i) {
    c[i] = kFirstClasses[raw[i]];
    if (i >= utf8Until) {
      const int n = Utf8SequenceLength(raw.data() + i, raw.size() - i);
      if (n > 0) utf8Until = i + static_cast<std::size_t>(n);
    }
    if (i < utf8Until) c[i] = static_cast<std::uint8_t>((c[i] & ~kForeign) | kU8 | kOk | kT8);
  }
  for (std::size_t i = 0; i < raw.size(); ++i) {
    const std::uint8_t b2 = i >= 2 ? c[i - 2] : 0, b1 = i >= 1 ? c[i - 1] : 0;
    const std::uint8_t a1 = i + 1 < raw.size() ? c[i + 1] : 0;
    if (IsText8(b2, b1, c[i], a1)) c[i] |= kT8;
  }
  return c;
}

// The answer from the byte rules, over the positions the masks look at:
// whole blocks of 64 that have the next block in view.
std::size_t SimpleSkip(const std::vector<std::uint8_t> &raw, const std::vector<std::uint8_t> &c, std::size_t from,
                       std::size_t to) {
  const std::size_t judged = to >= from + 128 ? from + 64 * ((to - from - 64) / 64) : from;
  std::size_t past = from;
  for (std::size_t i = from; i < judged; ++i) {
    bool row = true;
    for (std::size_t k = i; k < i + 16 && row; ++k) row = MayBeInSeedRow(c[k]);
    if (row) return past;
    if (EndsPiece(raw.data(), c.data(), i)) past = i + 1;
  }
  return past;
}

// What the skip promises, walked piece by piece as the scanner does: every
// piece that starts before the answer ends before it without a seed row.
void ExpectPiecesBeforeAreHopeless(const std::vector<std::uint8_t> &raw, const std::vector<std::uint8_t> &c,
                                   std::size_t from, std::size_t past) {
  std::size_t i = from;
  while (i < past) {
    if (!(c[i] & kT8)) {
      ++i;
      continue;
    }
    unsigned row = 0;
    std::size_t k = i;
    for (; k < raw.size(); ++k) {
      if (c[k] & kT8) {
        row = (c[k] & (kAsc | kMark | kU8)) ? row + 1 : 0;
        ASSERT_LT(row, 16u) << "a piece with a seed row from " << i << " was skipped";
        continue;
      }
      if (EndsPiece(raw.data(), c.data(), k)) break;
    }
    ASSERT_LT(k, past) << "the piece from " << i << " goes on past " << past;
    i = k + 1;
  }
}

std::vector<std::uint8_t> Bytes(const std::string &s) { return {s.begin(), s.end()}; }

TEST(HopelessPiecesTest, StopsBeforeThePieceThatMayHoldARow) {
  struct Case {
    const char *name;
    std::string bytes;
    std::size_t expected;
  };
  // "a\xE9b" is a piece whose letter E9 is text but no seed, so it breaks
  // every row; two 01 bytes end it (01 before a text byte would be a
  // dropped byte inside one piece instead).
  std::string shortPieces, nulPieces;
  for (int i = 0; i < 40; ++i) shortPieces += std::string("a\xE9" "b\x01\x01", 5);
  for (int i = 0; i < 50; ++i) nulPieces += std::string("a\xE9" "b\0", 4);
  const std::string row(20, 'x');
  const std::vector<Case> cases = {
      {"too short to judge anything", std::string(100, 'a'), 0},
      // 200 bytes: positions before 128 are judged, the last end among them is 123.
      {"short pieces only: past the last end judged", shortPieces, 124},
      {"a row right away: nothing skipped", row + shortPieces + shortPieces, 0},
      // The row may begin at the "b" of the last piece before the x's (37).
      {"pieces, then a row: past the last end before it", shortPieces.substr(0, 40) + row + shortPieces, 34},
      {"a NUL ends a piece even before a text byte", nulPieces, 128},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    const auto raw = Bytes(c.bytes);
    const auto classes = ClassesOf(raw);
    EXPECT_EQ(SimpleSkip(raw, classes, 0, raw.size()), c.expected) << "the table row itself is wrong";
    EXPECT_EQ(SkipHopelessPieces(raw.data(), classes.data(), 0, raw.size()), c.expected);
  }
}

TEST(HopelessPiecesTest, AgreesWithTheByteRulesOnRandomInput) {
  std::mt19937 rng(4242);
  std::uniform_int_distribution<int> any(0, 255), dice(0, 19);
  for (int round = 0; round < 1500; ++round) {
    std::vector<std::uint8_t> raw(static_cast<std::size_t>(rng() % 700));
    // Random bytes, with stretches of letters and of NULs now and then.
    for (std::size_t i = 0; i < raw.size(); ++i) {
      const int d = dice(rng);
      raw[i] = static_cast<std::uint8_t>(d == 0 ? 0 : d == 1 && round % 2 ? 'a' + rng() % 26 : any(rng));
    }
    const auto classes = ClassesOf(raw);
    for (std::size_t from = 0; from < raw.size(); from += 1 + rng() % 97) {
      if (!(classes[from] & kT8)) continue;
      const std::size_t got = SkipHopelessPieces(raw.data(), classes.data(), from, raw.size());
      ASSERT_EQ(got, SimpleSkip(raw, classes, from, raw.size())) << "round " << round << " from " << from;
      ExpectPiecesBeforeAreHopeless(raw, classes, from, got);
    }
  }
}

}  // namespace
}  // namespace orlamo::thorough
