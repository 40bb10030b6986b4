#include "dravik/recovery/classifier/sector_classifier.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <map>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "dravik/recovery/classifier/classifier_byte_masks.h"
#include "tests/support/classifier/classifier_corpus.h"
#include "dravik/recovery/classifier/classifier_edits.h"
#include "tests/support/classifier/classifier_reference.h"

namespace orlamo {
namespace {

using classifier::Sector;
using Bytes = std::vector<std::uint8_t>;

constexpr std::uint8_t kHigh = 0x80;

Bytes Text(std::string_view s) { return Bytes(s.begin(), s.end()); }

Bytes Repeat(std::uint8_t b, int n) { return Bytes(static_cast<std::size_t>(n), b); }

Bytes Join(std::initializer_list<Bytes> parts) {
  Bytes all;
  for (const Bytes &p : parts) all.insert(all.end(), p.begin(), p.end());
  return all;
}

// The bytes at the front of a sector whose remaining bytes are zero.
Sector Padded(const Bytes &front) {
  Sector s{};
  std::copy_n(front.begin(), std::min(front.size(), s.size()), s.begin());
  return s;
}

std::string Name(SectorVerdict v) {
  switch (v) {
    case SectorVerdict::kNothing: return "nothing";
    case SectorVerdict::kText: return "text";
    case SectorVerdict::kDocument: return "document";
  }
  return "?";
}

struct Case {
  const char *name;
  Sector sector;
  SectorVerdict verdict;
  Bytes kept;         // the bytes the caller appends
  Bytes afterKept{};  // work-area bytes expected right after the kept ones
};

// 16-bit text: 'a', NUL, 'b', NUL, ... over the whole sector.
Sector WideLetters() {
  Sector s{};
  for (int p = 0; p < 256; ++p) s[static_cast<std::size_t>(2 * p)] = static_cast<std::uint8_t>('a' + p % 26);
  return s;
}

Case WideTextFillingTheSector() {
  Bytes letters;
  for (int p = 0; p < 256; ++p) letters.push_back(static_cast<std::uint8_t>('a' + p % 26));
  return {"wide-text-fills-sector", WideLetters(), SectorVerdict::kDocument, letters};
}

// A lone non-printable character survives the compaction; a stretch of them
// between characters is dropped.
Case WideTextWithForeignCharacters() {
  Sector s = WideLetters();
  for (int p : {40, 41, 42}) {
    s[static_cast<std::size_t>(2 * p)] = kHigh;
    s[static_cast<std::size_t>(2 * p + 1)] = 0x01;
  }
  s[40] = 0xE9;  // pair 20
  Bytes kept;
  for (int p = 0; p < 256; ++p) {
    if (p == 20) kept.push_back(0xE9);
    else if (p < 40 || p > 42) kept.push_back(static_cast<std::uint8_t>('a' + p % 26));
  }
  return {"wide-text-drops-foreign-stretch", s, SectorVerdict::kDocument, kept};
}

// Eleven wide characters, then NUL bytes counted four at a time up to the
// 131 wide characters the rule needs; high bytes at the end shorten the NUL
// run and so the count.
Sector ElevenWideCharsThenHighTail(int highTail) {
  Bytes front;
  for (char c = 'a'; c <= 'k'; ++c) front.insert(front.end(), {0x00, static_cast<std::uint8_t>(c)});
  front.push_back(0x00);
  Sector s = Padded(front);
  std::fill(s.end() - highTail, s.end(), kHigh);
  return s;
}

// NUL runs: 22 .. 504 holds 482 NULs, 120 quads; with 11 triples, 131.
Case WideCountAtThreshold() {
  return {"wide-count-131-is-wide", ElevenWideCharsThenHighTail(8), SectorVerdict::kDocument, Text("abcdefghijk")};
}

// 22 .. 500 holds 478 NULs, 119 quads: 130 is one short, and the generic run
// ends at the NUL between 'a' and 'b' with the single byte NUL.
Case WideCountBelowThreshold() {
  return {"wide-count-130-is-not-wide", ElevenWideCharsThenHighTail(12), SectorVerdict::kNothing, {}};
}

// Wide characters that the compaction's skipping steps over every time:
// after the NUL bytes go, every third byte is non-printable, so nothing is
// kept, and a share of nothing is no basis for a verdict.
Case WideCompactionKeepsNothing() {
  Bytes front = {kHigh, kHigh, 0x00, 'L', 0x00};
  Bytes compacted = {kHigh, kHigh, 'L'};
  for (int g = 0; g < 5; ++g) {
    front.insert(front.end(), {kHigh, 0x00, 'L', 0x00, 'L', 0x00});
    compacted.insert(compacted.end(), {kHigh, 'L', 'L'});
  }
  return {"wide-compaction-keeps-nothing", Padded(front), SectorVerdict::kNothing, {}, compacted};
}

// CR marks in front of 16-bit text whose characters alternate between 'y'
// and 'a': the word rule strips the NULs, CRs and every 'y', then rejects
// (NUL share of the stale tail too high). The later rules see the stripped
// bytes: 127 'a' in a row rule out 16-bit text, and the generic run ends
// one byte before the NUL between the stale 'y' and 'a'.
Case StrippedBytesReachLaterRules() {
  Sector s{};
  s[0] = s[1] = s[2] = 0x0D;
  for (int j = 0; j < 254; ++j) s[static_cast<std::size_t>(3 + 2 * j)] = j % 2 == 0 ? 'y' : 'a';
  return {"stripped-bytes-reach-later-rules", s, SectorVerdict::kDocument, Repeat('a', 127), {'y', 0x00, 'a'}};
}

// A run of L = 100 bytes (the NUL pair starts at 101) with 30 or 31
// non-printable bytes, none next to another.
Sector RatioRun(int nonPrintable) {
  Bytes run = Repeat('q', 101);
  for (int k = 0; k < nonPrintable; ++k) run[static_cast<std::size_t>(3 * k + 1)] = kHigh;
  return Padded(run);
}

Case RatioAtLimit() {
  const Sector s = RatioRun(30);
  return {"ratio-30-percent-kept", s, SectorVerdict::kDocument, Bytes(s.begin(), s.begin() + 100)};
}

// 85 CR LF lines and two letters: exactly 512 bytes, no NUL.
Bytes LinesFillingSector() {
  Bytes b;
  for (int i = 0; i < 85; ++i) b = Join({b, Text("Line\r\n")});
  return Join({b, Text("ab")});
}

std::vector<Case> EdgeCases() {
  const std::uint8_t cr = 0x0D;
  return {
      {"zero-sector", Sector{}, SectorVerdict::kNothing, {}},
      {"crlf-then-nul-pair-mid-line", Padded(Text("Hello\r\nWorld")), SectorVerdict::kDocument,
       Text("Hello\r\nWorl")},
      {"text-ends-at-nul-after-lf", Padded(Text("Line one\r\n")), SectorVerdict::kText, Text("Line one\r\n")},
      {"eof-first-is-never-text", Padded(Text("\x1aLine one\r\n")), SectorVerdict::kNothing, {}},
      {"text-ends-before-eof", Padded(Text("Line one\r\nmore\x1a\xff\xff")), SectorVerdict::kText,
       Text("Line one\r\nmore")},
      {"text-keeps-lone-high-byte", Padded(Text("Caf\xe9 ok\r\n")), SectorVerdict::kText, Text("Caf\xe9 ok\r\n")},
      {"text-rejected-by-high-byte-pair", Padded(Text("Caf\xe9\xe9 ok\r\n")), SectorVerdict::kNothing, {}},
      {"text-fills-sector", Padded(LinesFillingSector()), SectorVerdict::kText, LinesFillingSector()},
      {"cr-marks-strip-in-place", Padded(Text("A\rB\rC")), SectorVerdict::kDocument, {'A', 'B', 'C', cr, 'C'},
       Repeat(0, 8)},
      {"strip-removes-letter-y", Padded(Text("yes\r\rno\rX")), SectorVerdict::kDocument, Text("esnoXno\rX"),
       Repeat(0, 4)},
      WideTextFillingTheSector(),
      WideTextWithForeignCharacters(),
      {"wide-text-with-four-printable-bytes", [] {
         Sector s = WideLetters();
         std::copy_n("wxyz", 4, s.begin() + 100);
         return s;
       }(),
       SectorVerdict::kNothing, {}},
      WideCountAtThreshold(),
      WideCountBelowThreshold(),
      WideCompactionKeepsNothing(),
      StrippedBytesReachLaterRules(),
      {"generic-run-fills-sector", Padded(Repeat('m', 512)), SectorVerdict::kDocument, Repeat('m', 512)},
      {"generic-run-ends-before-nul-between-letters", Padded(Text(std::string_view("abc\0def", 7))), SectorVerdict::kDocument,
       Text("ab")},
      {"generic-run-cut-by-three-non-printables", Padded(Text("abc\x80\x81\x82" "def")), SectorVerdict::kNothing,
       {}},
      {"generic-run-of-spaces-only", Padded(Repeat(' ', 100)), SectorVerdict::kNothing, {}},
      {"generic-run-drops-letter-before-nul", Padded(Join({Repeat(' ', 99), Text("x")})), SectorVerdict::kNothing,
       {}},
      {"generic-run-letter-then-spaces", Padded(Join({Text("x"), Repeat(' ', 99)})), SectorVerdict::kDocument,
       Join({Text("x"), Repeat(' ', 98)})},
      RatioAtLimit(),
      {"ratio-31-percent-rejected", RatioRun(31), SectorVerdict::kNothing, {}},
  };
}

template <class Classifier>
class ClassifierEdgeCases : public ::testing::Test {};

struct ImplementationNames {
  template <class T>
  static std::string GetName(int) {
    return std::is_same_v<T, SectorClassifier> ? "Product" : "Reference";
  }
};

using Implementations = ::testing::Types<SectorClassifier, ReferenceClassifier>;
TYPED_TEST_SUITE(ClassifierEdgeCases, Implementations, ImplementationNames);

// One classifier judges every case in turn, as a pass reuses it sector after
// sector, so a length left over from the case before would show.
TYPED_TEST(ClassifierEdgeCases, VerdictKeptBytesAndEdits) {
  TypeParam classifier;
  for (const Case &c : EdgeCases()) {
    SCOPED_TRACE(c.name);
    const SectorVerdict verdict = classifier.ClassifySector(c.sector.data());
    ASSERT_EQ(Name(verdict), Name(c.verdict));
    const int kept = static_cast<int>(c.kept.size());
    EXPECT_EQ(classifier.TextLength(), verdict == SectorVerdict::kText ? kept : 0);
    EXPECT_EQ(classifier.DocumentLength(), verdict == SectorVerdict::kDocument ? kept : 0);
    const std::uint8_t *work = classifier.WorkArea();
    EXPECT_EQ(Bytes(work, work + kept), c.kept);
    EXPECT_EQ(Bytes(work + kept, work + kept + c.afterKept.size()), c.afterKept);
  }
}

// The product classifier must agree with the step-by-step one on verdict,
// lengths and every byte of the work area, edits included.
void ExpectSameAsReference(const std::vector<Sector> &sectors, const char *family,
                           std::map<SectorVerdict, int> &tally) {
  SectorClassifier product;
  ReferenceClassifier reference;
  int mismatches = 0;
  for (std::size_t n = 0; n < sectors.size() && mismatches < 5; ++n) {
    const Sector &s = sectors[n];
    const SectorVerdict want = reference.ClassifySector(s.data());
    const SectorVerdict got = product.ClassifySector(s.data());
    ++tally[want];
    // A sector that keeps nothing leaves nothing to compare in the work
    // area: the product does not even copy a zero sector there.
    const bool sameWork = want == SectorVerdict::kNothing ||
                          std::equal(product.WorkArea(), product.WorkArea() + SectorClassifier::kSize,
                                     reference.WorkArea());
    const bool same = got == want && product.TextLength() == reference.TextLength() &&
                      product.DocumentLength() == reference.DocumentLength() && sameWork;
    if (same) continue;
    ++mismatches;
    ADD_FAILURE() << family << " sector " << n << ": product " << Name(got) << " text " << product.TextLength()
                  << " document " << product.DocumentLength() << ", reference " << Name(want) << " text "
                  << reference.TextLength() << " document " << reference.DocumentLength();
  }
}

TEST(SectorClassifierDifferential, AgreesWithReferenceOnEveryKindOfSector) {
  for (classifier::SectorKind kind : classifier::kSectorKinds) {
    SCOPED_TRACE(classifier::SectorKindName(kind));
    std::mt19937 rng(0xC1A55 + static_cast<unsigned>(kind));
    std::vector<Sector> sectors;
    for (int i = 0; i < 3000; ++i) sectors.push_back(classifier::MakeSector(kind, rng));
    std::map<SectorVerdict, int> tally;
    ExpectSameAsReference(sectors, classifier::SectorKindName(kind), tally);
  }
}

TEST(SectorClassifierDifferential, AgreesWithReferenceNearTheBoundaries) {
  std::mt19937 rng(20240611);
  std::vector<Sector> sectors;
  for (int i = 0; i < 60000; ++i) sectors.push_back(classifier::MakeBoundarySector(rng));
  std::map<SectorVerdict, int> tally;
  ExpectSameAsReference(sectors, "boundary", tally);
  // The comparison only proves something if every verdict was reached often.
  for (SectorVerdict v : {SectorVerdict::kNothing, SectorVerdict::kText, SectorVerdict::kDocument}) {
    EXPECT_GT(tally[v], 1000) << Name(v);
  }
}

// The product picks the widest instruction set the processor has, so the
// other builders would go unchecked on this machine without this test.
TEST(ByteMaskBuilders, EveryInstructionSetMatchesTheByteByByteBuilder) {
  using classifier::ByteMasks;
  using classifier::MaskIsa;
  std::mt19937 rng(7);
  std::vector<Sector> sectors = classifier::MakeMixedCorpus(500, 11);
  for (int i = 0; i < 500; ++i) sectors.push_back(classifier::MakeBoundarySector(rng));
  for (MaskIsa isa : {MaskIsa::kSse2, MaskIsa::kAvx2, MaskIsa::kAvx512}) {
    if (!ByteMasks::Supported(isa)) continue;
    SCOPED_TRACE(static_cast<int>(isa));
    for (const Sector &s : sectors) {
      const ByteMasks want = ByteMasks::BuildWith(MaskIsa::kScalar, s.data());
      const ByteMasks got = ByteMasks::BuildWith(isa, s.data());
      for (int j = 0; j < classifier::Bits512::kWords; ++j) {
        ASSERT_EQ(got.nul.Word(j), want.nul.Word(j));
        ASSERT_EQ(got.printable.Word(j), want.printable.Word(j));
        ASSERT_EQ(got.cr.Word(j), want.cr.Word(j));
        ASSERT_EQ(got.lf.Word(j), want.lf.Word(j));
        ASSERT_EQ(got.eof.Word(j), want.eof.Word(j));
        ASSERT_EQ(got.vt.Word(j), want.vt.Word(j));
      }
      ASSERT_EQ(got.nulCount, want.nulCount);
    }
  }
}

// Both ways of stripping the word-processor controls leave the same 512
// bytes, also over sectors full of the bytes the strip removes.
TEST(StripWordControls, CompressingAndPortableWaysAgree) {
  if (!classifier::StripCompressSupported()) GTEST_SKIP() << "no AVX-512 byte compression on this processor";
  std::mt19937 rng(13);
  std::vector<Sector> sectors = classifier::MakeMixedCorpus(500, 17);
  for (int i = 0; i < 1000; ++i) sectors.push_back(classifier::MakeBoundarySector(rng));
  Sector controls{};
  for (std::size_t i = 0; i < controls.size(); ++i) controls[i] = classifier::kWordControlBytes[i % classifier::kWordControlBytes.size()];
  sectors.push_back(controls);
  for (const Sector &s : sectors) {
    Sector portable = s;
    Sector compressed = s;
    const int m = classifier::StripWordControlsPortable(portable.data(), s.data());
    ASSERT_EQ(classifier::StripWordControlsCompress(compressed.data(), s.data()), m);
    ASSERT_EQ(compressed, portable);
  }
}

}  // namespace
}  // namespace orlamo
