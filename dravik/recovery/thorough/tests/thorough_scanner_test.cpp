/*
 * Checks ThoroughScanner's rules for text runs by building zero-filled disk images with text
 * placed at chosen byte offsets, scanning them through the shared Scan helper, and comparing each
 * recorded run's offsets, text, encoding and bytesOut with what a table expects. A parameterized
 * table covers the rules one by one. Separate tests cover 16-bit runs that follow bytes of no
 * unit, boot and directory sectors that must read as zeros, chunk sizes that must not change the
 * result, and disk offsets that must survive a hole in the fed data.
 */
#include "dravik/recovery/thorough/thorough_scanner.h"

#include <gtest/gtest.h>

#include "dravik/recovery/thorough/tests/recording_sink.h"

namespace orlamo::thorough {
namespace {

using testing::kLine;
using testing::Lines;
using testing::MixedDisk;
using testing::Put;
using testing::RecordedRun;
using testing::Scan;
using testing::Wide;
using testing::Zeros;

// Text that Build writes into the zeroed image at byte offset `at`.
struct PlacedText {
  std::size_t at;
  std::string bytes;
};

// offset and end are byte offsets of the run's source bytes on the disk, so a 16-bit run spends
// two bytes per character: three wide lines at 100 end at 100 + 6 * kLine.size().
struct ExpectedRun {
  std::uint64_t offset;
  std::uint64_t end;
  std::string text;  // the output without the final line feed added to the run
  RunEncoding encoding;
};

// One row of the rule table; an empty expected list means the scan must report no run at all.
struct StepCase {
  const char *name;
  std::size_t diskBytes;
  std::vector<PlacedText> placed;
  std::vector<ExpectedRun> expected;
};

// Lets gtest print only the case name for a failing parameter instead of dumping its raw bytes.
void PrintTo(const StepCase &c, std::ostream *os) { *os << c.name; }

std::string Build(const StepCase &c) {
  std::string disk = Zeros(c.diskBytes);
  for (const PlacedText &p : c.placed) Put(disk, p.at, p.bytes);
  return disk;
}

// Appends a line feed unless the text already ends with one, so empty text becomes "\n".
std::string WithFinalLineFeed(const std::string &text) {
  return !text.empty() && text.back() == '\n' ? text : text + "\n";
}

// The count is asserted first so the loop never indexes past either vector; bytesOut must equal
// the recorded text's size, added line feed included.
void ExpectRuns(const std::vector<RecordedRun> &runs, const std::vector<ExpectedRun> &expected) {
  ASSERT_EQ(runs.size(), expected.size());
  for (std::size_t i = 0; i < runs.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(runs[i].summary.offset, expected[i].offset);
    EXPECT_EQ(runs[i].summary.end, expected[i].end);
    EXPECT_EQ(runs[i].text, WithFinalLineFeed(expected[i].text));
    EXPECT_EQ(runs[i].summary.encoding, expected[i].encoding);
    EXPECT_EQ(runs[i].summary.bytesOut, runs[i].text.size());
  }
}

// With kNineteen this brackets the shortest run kept: the table keeps the 20 characters and drops
// the 19.
const std::string kTwenty = "Seen at the old mill";  // 20 characters, one word space
const std::string kNineteen = "Seen at the old mil";
// The table expects "\r" and "\x0b" to become line feeds, "\x1e" to become '-', and "\x1f" to
// vanish, giving "…in\nand ends in-June.\n".
const std::string kWordText = "Minutes of the committee\rWork starts in spring\x0b" "and ends in\x1e" "June.\x1f\r";
// The same sentence in Windows-1252 and UTF-8; the table expects both back byte for byte, tagged
// kCp1252 and kUtf8.
const std::string kCp1252Text = "Le caf\xE9 du march\xE9 ferme \xE0 midi le dimanche.\n";
const std::string kUtf8Text = "Le caf\xC3\xA9 du march\xC3\xA9 ferme \xC3\xA0 midi le dimanche.\n";
// A euro sign and an emoji: sequences of three and four bytes.
const std::string kUtf8Wide = "Prix du menu: 12 \xE2\x82\xAC avec le dessert \xF0\x9F\x98\x80 et le caf\xC3\xA9.\n";
// Nine-byte words between Windows-1252 letters, which break a row of seed
// bytes: only where a stray byte joins two words is there a row of 16.
std::string Words(const char *joint, bool dropJoints = false) {
  const char *words[] = {"Le jardin", "est grand", "la maison", "est belle", "un chemin", "va au bois"};
  std::string out;
  for (int i = 0; i < 6; ++i) {
    out += words[i];
    // The joint follows words 0, 2 and 4, "\xE9" follows words 1 and 3, and nothing follows the
    // last word.
    const bool bridge = i % 2 == 0;
    // With dropJoints set this builds the expected output: the same text with the bridge bytes
    // left out.
    if (i < 5) out += bridge ? (dropJoints ? "" : joint) : "\xE9";
  }
  return out;
}
// Printable characters that climb by one, each followed by a space; the table expects no run from
// them.
const std::string kCounter = "1 2 3 4 5 6 7 8 9 : ; < = > ? @ A B C D E F G H\n";
// FAT16 entries chaining clusters 0x2021, 0x2022, ...: every other byte a
// space, the rest counting up.
std::string Fat16Chain() {
  std::string out;
  // Forty little-endian 16-bit values: 0x2021 gives bytes 0x21 and 0x20, that is '!' and a space.
  for (int n = 0x2021; n < 0x2021 + 40; ++n) {
    out += static_cast<char>(n & 0xFF);
    out += static_cast<char>(n >> 8);
  }
  return out;
}

// Each row gives its name, the disk size in bytes, the placed text and the expected runs. For
// example, a stray byte at 499 with text from 500 gives a run that starts at the sector edge 512
// and lacks the text's first 12 bytes, while a stray byte at 478 gives a run from 479. A single
// "\x01" between lines stays in the run's byte span (end + 1) but not in its text; two such bytes
// split the run.
const StepCase kStepCases[] = {
    {"run-across-sector-edge", 2048, {{300, Lines(8)}}, {{300, 300 + 8 * kLine.size(), Lines(8), RunEncoding::kAscii}}},
    {"bridge-byte-joined-and-dropped", 2048, {{100, Lines(2) + "\x01" + Lines(2)}},
     {{100, 100 + 4 * kLine.size() + 1, Lines(4), RunEncoding::kAscii}}},
    {"two-bridge-bytes-split", 2048, {{100, Lines(2) + "\x01\x01" + Lines(2)}},
     {{100, 100 + 2 * kLine.size(), Lines(2), RunEncoding::kAscii},
      {100 + 2 * kLine.size() + 2, 100 + 4 * kLine.size() + 2, Lines(2), RunEncoding::kAscii}}},
    {"nul-between-splits", 2048, {{100, Lines(2) + std::string(1, '\0') + Lines(2)}},
     {{100, 100 + 2 * kLine.size(), Lines(2), RunEncoding::kAscii},
      {100 + 2 * kLine.size() + 1, 100 + 4 * kLine.size() + 1, Lines(2), RunEncoding::kAscii}}},
    {"twenty-characters-kept", 1024, {{64, kTwenty}}, {{64, 84, kTwenty, RunEncoding::kAscii}}},
    {"nineteen-characters-dropped", 1024, {{64, kNineteen}}, {}},
    {"seed-row-only-across-bridge-bytes", 1024, {{64, Words("\x01")}},
     {{64, 64 + Words("\x01").size(), Words("", true), RunEncoding::kCp1252}}},
    {"no-seed-row-dropped", 1024, {{64, Words("\xE9")}}, {}},
    {"counter-rejected-as-structure", 1024, {{64, kCounter}}, {}},
    {"fat16-chain-rejected", 1024, {{0, Fat16Chain()}}, {}},
    {"snap-to-next-sector-after-stray-byte", 2048, {{499, "\x01" + Lines(3)}},
     {{512, 500 + 3 * kLine.size(), Lines(3).substr(12), RunEncoding::kAscii}}},
    {"no-snap-after-nul", 2048, {{500, Lines(3)}}, {{500, 500 + 3 * kLine.size(), Lines(3), RunEncoding::kAscii}}},
    {"no-snap-before-last-32-bytes", 2048, {{478, "\x01" + Lines(3)}},
     {{479, 479 + 3 * kLine.size(), Lines(3), RunEncoding::kAscii}}},
    {"line-end-trim-before-stray-bytes", 2048, {{100, Lines(2) + "torn tail\x01\x01"}},
     {{100, 100 + 2 * kLine.size(), Lines(2), RunEncoding::kAscii}}},
    {"no-trim-before-nul", 2048, {{100, Lines(2) + "torn tail"}},
     {{100, 100 + 2 * kLine.size() + 9, Lines(2) + "torn tail", RunEncoding::kAscii}}},
    {"no-trim-of-a-long-last-line", 2048, {{100, Lines(2) + kLine.substr(0, 40) + "\x01\x01"}},
     {{100, 100 + 2 * kLine.size() + 40, Lines(2) + kLine.substr(0, 40), RunEncoding::kAscii}}},
    {"utf16le-even", 2048, {{100, Wide(Lines(3))}}, {{100, 100 + 6 * kLine.size(), Lines(3), RunEncoding::kUtf16Le}}},
    // After a NUL, 16-bit text at an odd offset reads the same as the other
    // byte order at the even offset before or after it, which wins.
    {"utf16le-odd-reads-as-be-even", 2048, {{101, Wide(Lines(3))}},
     {{100, 100 + 6 * kLine.size(), Lines(3), RunEncoding::kUtf16Be}}},
    {"utf16be-even", 2048, {{100, Wide(Lines(3), true)}},
     {{100, 100 + 6 * kLine.size(), Lines(3), RunEncoding::kUtf16Be}}},
    {"utf16be-odd-reads-as-le-even", 2048, {{101, Wide(Lines(3), true)}},
     {{102, 102 + 6 * kLine.size(), Lines(3), RunEncoding::kUtf16Le}}},
    {"utf16-latin1-letters", 2048, {{100, Wide("Der Kassenwart berichtet \xFC" "ber die Beitr\xE4ge.\n")}},
     {{100, 100 + 2 * 44, "Der Kassenwart berichtet \xC3\xBC" "ber die Beitr\xC3\xA4ge.\n", RunEncoding::kUtf16Le}}},
    {"utf16-bom-inside-starts-a-run", 4096, {{100, "\xFF\xFE" + Wide(Lines(2)) + "\xFF\xFE" + Wide(Lines(2))}},
     {{100, 102 + 4 * kLine.size(), Lines(2), RunEncoding::kUtf16Le},
      {102 + 4 * kLine.size(), 104 + 8 * kLine.size(), Lines(2), RunEncoding::kUtf16Le}}},
    {"utf8-bom-inside-starts-a-run", 4096, {{100, Lines(2) + "\xEF\xBB\xBF" + Lines(2)}},
     {{100, 100 + 2 * kLine.size(), Lines(2), RunEncoding::kAscii},
      {100 + 2 * kLine.size(), 103 + 4 * kLine.size(), "\xEF\xBB\xBF" + Lines(2), RunEncoding::kUtf8}}},
    {"word-marks-converted", 2048, {{100, kWordText}},
     {{100, 100 + kWordText.size(), "Minutes of the committee\nWork starts in spring\nand ends in-June.\n", RunEncoding::kAscii}}},
    {"cp1252-letters-kept-as-bytes", 2048, {{100, kCp1252Text}},
     {{100, 100 + kCp1252Text.size(), kCp1252Text, RunEncoding::kCp1252}}},
    {"utf8-letters", 2048, {{100, kUtf8Text}}, {{100, 100 + kUtf8Text.size(), kUtf8Text, RunEncoding::kUtf8}}},
    {"utf8-three-and-four-byte-sequences", 2048, {{100, kUtf8Wide}},
     {{100, 100 + kUtf8Wide.size(), kUtf8Wide, RunEncoding::kUtf8}}},
};

// Empty fixture whose only job is to carry a StepCase parameter.
class StepTable : public ::testing::TestWithParam<StepCase> {};

TEST_P(StepTable, GivesTheExpectedRuns) { ExpectRuns(Scan(Build(GetParam())), GetParam().expected); }

INSTANTIATE_TEST_SUITE_P(Rules, StepTable, ::testing::ValuesIn(kStepCases),
                         [](const auto &info) {
                           std::string name = info.param.name;
                           // gtest names allow only letters, digits and underscores, so the
                           // hyphens in case names become underscores.
                           for (char &c : name)
                             if (c == '-') c = '_';
                           return name;
                         });

// A boot record and a FAT directory read as zeros; their neighbours do not.
// However many bytes of no 16-bit unit stand before a 16-bit run, its first
// unit is seen: stretches of such bytes are stepped over, never past text.
TEST(WideText, StartsRightAfterBytesOfNoUnit) {
  // Even counts from 2 to 40 of 0x99 bytes; each time the run must begin right after them, at 100
  // + before.
  for (std::size_t before = 2; before <= 40; before += 2) {
    SCOPED_TRACE(before);
    std::string disk = Zeros(2048);
    Put(disk, 100, std::string(before, '\x99') + Wide(Lines(3)));
    ExpectRuns(Scan(disk), {{100 + before, 100 + before + 6 * kLine.size(), Lines(3), RunEncoding::kUtf16Le}});
  }
}

TEST(StructureSectors, ReadAsZeros) {
  // Four sectors: a boot sector at 0, a directory at 512, and real text at 1024 + 64.
  std::string disk = Zeros(4 * 512);
  // A stray byte, then six lines, padded with 'x' to 510 bytes so that 0x55 0xAA lands in the
  // sector's last two bytes.
  std::string boot = "\x01" + Lines(6);
  boot.resize(510, 'x');
  Put(disk, 0, boot + "\x55\xAA");
  std::string directory;
  // Each slot is 11 name bytes, the attribute byte and 20 zeros, 32 bytes in all; the third name
  // opens with 0xE5, FAT's mark of a deleted entry.
  for (const char *name : {"LETTER  TXT", "RAPPORT TXT", "\xE5" "INUTES DOC"}) {
    std::string slot = name;
    slot += '\x20';  // archive
    slot += std::string(20, '\0');
    directory += slot;
  }
  Put(disk, 512, directory);
  Put(disk, 1024 + 64, Lines(2));
  const auto runs = Scan(disk);
  ASSERT_EQ(runs.size(), 1u);
  EXPECT_EQ(runs[0].summary.offset, 1024u + 64);

  // Without the boot signature the same bytes are text.
  disk[511] = 0;
  EXPECT_EQ(Scan(disk).size(), 2u);
}

// A sector that parses as a directory only up to a bad slot is text.
TEST(StructureSectors, ABadSlotMakesItData) {
  // One valid slot, then text from byte 32 on; the only run must start at 32, where the slot
  // parsing fails.
  std::string disk = Zeros(1024);
  std::string slot = "LETTER  TXT";
  slot += '\x20';
  slot += std::string(20, '\0');
  Put(disk, 0, slot);
  Put(disk, 32, Lines(5).substr(0, 470));
  const auto runs = Scan(disk);
  ASSERT_EQ(runs.size(), 1u);
  EXPECT_EQ(runs[0].summary.offset, 32u);
}

TEST(ChunkSize, GivesTheSameRuns) {
  const std::string disk = MixedDisk();
  // The reference is scanned as a single chunk; the loop then tries one byte, odd sizes, sizes
  // around a sector, and a size just past 64 KiB.
  const auto reference = Scan(disk, disk.size());
  // More than 20 runs, so that the comparison covers many run boundaries.
  ASSERT_GT(reference.size(), 20u);
  for (std::size_t chunk : {1ul, 7ul, 511ul, 512ul, 4096ul, 65536ul + 3}) {
    SCOPED_TRACE(chunk);
    const auto runs = Scan(disk, chunk);
    ASSERT_EQ(runs.size(), reference.size());
    for (std::size_t i = 0; i < runs.size(); ++i) {
      EXPECT_EQ(runs[i].summary.offset, reference[i].summary.offset);
      EXPECT_EQ(runs[i].summary.end, reference[i].summary.end);
      EXPECT_EQ(runs[i].text, reference[i].text);
    }
  }
}

// The offsets are the disk's, so a scan that starts inside it names the
// same places; a hole ends the runs on both sides of it.
TEST(Offsets, FollowTheDiskAndStopAtHoles) {
  const std::string disk = Zeros(100) + Lines(20);
  // The third argument places the image at 1 MiB on the disk, so the run starts at (1 << 20) +
  // 100.
  const auto runs = Scan(disk, 512, 1 << 20);
  ASSERT_EQ(runs.size(), 1u);
  EXPECT_EQ(runs[0].summary.offset, (1u << 20) + 100);

  testing::RecordingSink sink;
  ThoroughScanner scanner(sink);
  const std::string text = Lines(20);
  const auto *bytes = reinterpret_cast<const std::uint8_t *>(text.data());
  // The first 700 bytes are fed at offset 0 and the rest at 1024, leaving the gap 700 to 1024
  // unfed.
  scanner.Feed(0, bytes, 700);
  scanner.Feed(1024, bytes + 700, text.size() - 700);
  scanner.Finish();
  ASSERT_EQ(sink.runs.size(), 2u);
  // The run before the gap ends at the last whole line before byte 700, that is 700 - 700 %
  // kLine.size().
  EXPECT_EQ(sink.runs[0].summary.end, 700u - 700 % kLine.size());
  EXPECT_EQ(sink.runs[1].summary.offset, 1024u);
}

}  // namespace
}  // namespace orlamo::thorough
