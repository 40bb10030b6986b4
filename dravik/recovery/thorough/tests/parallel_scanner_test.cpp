#include "dravik/recovery/thorough/parallel_scanner.h"

#include <gtest/gtest.h>

#include <random>

#include "dravik/recovery/thorough/structure_sector.h"
#include "dravik/recovery/thorough/tests/recording_sink.h"

namespace orlamo::thorough {
namespace {

using testing::Lines;
using testing::MixedDisk;
using testing::Put;
using testing::RecordedRun;
using testing::RecordingSink;
using testing::Scan;
using testing::Wide;
using testing::Zeros;

// A feed of the disk: bytes [from, from + length) at their own offset.
struct Piece {
  std::size_t from;
  std::size_t length;
};

std::vector<Piece> InChunks(std::size_t size, std::size_t chunk) {
  std::vector<Piece> pieces;
  for (std::size_t at = 0; at < size; at += chunk) pieces.push_back({at, std::min(chunk, size - at)});
  return pieces;
}

template <typename Scanner>
std::vector<RecordedRun> Feed(const std::string &disk, const std::vector<Piece> &pieces, Scanner &scanner,
                              RecordingSink &sink) {
  const auto *bytes = reinterpret_cast<const std::uint8_t *>(disk.data());
  for (const Piece &p : pieces) scanner.Feed(p.from, bytes + p.from, p.length);
  scanner.Finish();
  return sink.runs;
}

std::vector<RecordedRun> OneScanner(const std::string &disk, const std::vector<Piece> &pieces) {
  RecordingSink sink;
  ThoroughScanner scanner(sink);
  return Feed(disk, pieces, scanner, sink);
}

std::vector<RecordedRun> Parallel(const std::string &disk, const std::vector<Piece> &pieces, unsigned lanes,
                                  ParallelScanner::Sizes sizes) {
  RecordingSink sink;
  ParallelScanner scanner(sink, lanes, sizes);
  return Feed(disk, pieces, scanner, sink);
}

void ExpectSameRuns(const std::vector<RecordedRun> &runs, const std::vector<RecordedRun> &reference) {
  ASSERT_EQ(runs.size(), reference.size());
  for (std::size_t i = 0; i < runs.size(); ++i) {
    SCOPED_TRACE(i);
    const RunSummary &a = runs[i].summary, &b = reference[i].summary;
    EXPECT_EQ(a.offset, b.offset);
    EXPECT_EQ(a.end, b.end);
    EXPECT_EQ(a.encoding, b.encoding);
    EXPECT_EQ(a.word, b.word);
    EXPECT_EQ(a.bytesOut, b.bytesOut);
    EXPECT_EQ(a.lines, b.lines);
    EXPECT_EQ(a.preview, b.preview);
    EXPECT_EQ(runs[i].startedAs, reference[i].startedAs);
    EXPECT_EQ(runs[i].text, reference[i].text);
  }
}

// Whole sectors of every kind the scanner tells apart, in a shuffled
// order: zeros (where segments are cut), text of each form, runs longer
// than a segment, random bytes and a boot sector.
std::string SectorMix(unsigned seed) {
  std::mt19937 random(seed);
  const std::string kinds[] = {
      Zeros(kSectorBytes),
      Lines(7),
      Wide(Lines(7), false),
      Wide(Lines(7), true),
      "Caf\xE9 \xE0 la gare, d\xE9j\xE0 vu.\r\n\x07Fin de la lettre.\x13\r\n",
      "Le menu co\xC3\xBBte 12 \xE2\x82\xAC, le dessert aussi.\n",
  };
  std::string disk;
  for (int sector = 0; sector < 600; ++sector) {
    std::string bytes;
    const unsigned kind = random() % 9;
    if (kind < 6) {
      while (bytes.size() < kSectorBytes) bytes += kinds[kind];
    } else if (kind < 8) {
      for (std::size_t i = 0; i < kSectorBytes; ++i) bytes += static_cast<char>(random() & 0xFF);
    } else {
      bytes = Lines(6);
      bytes.resize(kSectorBytes);
      bytes[510] = '\x55';
      bytes[511] = '\xAA';
      bytes[3] = '\x01';
    }
    bytes.resize(kSectorBytes);
    disk += bytes;
  }
  disk += Lines(200);
  return disk;
}

// UTF-16 Cyrillic: its low bytes 10-12 and 16-1D and its high byte 04
// are control bytes of no class, in threes, but every two of them side by
// side make a unit.
std::string Cyrillic(bool bigEndian) {
  const char16_t text[] = u"\u0416\u0418\u0412\u0410 \u041D\u0418\u0412\u0410 \u0417\u041D\u0410\u0411\u0418 "
                          u"\u0418\u0417\u0411\u0410, \u0416\u0418\u0412\u0418 \u0418 \u0411\u0418\u0412\u0410.\n";
  std::string out;
  for (std::size_t i = 0; text[i] != 0; ++i) {
    const char lo = static_cast<char>(text[i] & 0xFF), hi = static_cast<char>(text[i] >> 8);
    out += bigEndian ? hi : lo;
    out += bigEndian ? lo : hi;
  }
  return out;
}

// No sector of zeros at all, as on a full disk: segments are cut in binary
// data, some of it mostly NUL bytes, beside text of every kind, boot
// sectors and FAT directories right after text (a scanner given part of
// one would read that part as text).
std::string DenseMix(unsigned seed) {
  std::mt19937 random(seed);
  std::string directory = std::string("LETTER  TXT") + '\x20';
  directory.resize(kSectorBytes, '\0');
  const std::string kinds[] = {
      Lines(7),
      Wide(Lines(7), false),
      Wide(Lines(7), true),
      Cyrillic(false),
      Cyrillic(true),
      "Caf\xE9 \xE0 la gare, d\xE9j\xE0 vu.\r\n\x07Fin de la lettre.\x13\r\n",
  };
  std::string disk;
  for (int sector = 0; sector < 600; ++sector) {
    std::string bytes;
    const unsigned kind = random() % 10;
    if (kind < 6) {
      while (bytes.size() < kSectorBytes) bytes += kinds[kind];
    } else if (kind < 8) {
      // Binary: random bytes, or mostly NULs.
      for (std::size_t i = 0; i < kSectorBytes; ++i)
        bytes += static_cast<char>(kind == 6 || random() % 4 == 0 ? random() & 0xFF : 0);
      if (bytes.find_first_not_of('\0') == std::string::npos) bytes[0] = '\x01';
    } else if (kind == 8) {
      bytes = Lines(6);
      bytes.resize(kSectorBytes);
      bytes[510] = '\x55';
      bytes[511] = '\xAA';
      bytes[3] = '\x01';
    } else {
      disk += Lines(8).substr(0, kSectorBytes);
      bytes = directory;
    }
    bytes.resize(kSectorBytes);
    disk += bytes;
  }
  return disk;
}

struct Setting {
  unsigned lanes;
  ParallelScanner::Sizes sizes;
  std::size_t chunk;
};

// Small segments, so that every disk here is cut many times, at quiet
// points and without them; chunks that fall anywhere in a sector.
const Setting kSettings[] = {
    {1, {512, 1024}, 4096}, {2, {512, 1024}, 700},    {3, {1024, 4096}, 51200},
    {2, {4096, 8192}, 512}, {4, {512, 512}, 1}, {2, {1 << 20, 2 << 20}, 51200},
};

TEST(ParallelScanner, GivesTheRunsOfOneScanner) {
  const std::pair<const char *, std::string> disks[] = {
      {"sector mix 1", SectorMix(1)}, {"sector mix 2", SectorMix(2)}, {"mixed runs", MixedDisk()},
      {"no zeros 1", DenseMix(1)},     {"no zeros 2", DenseMix(2)}};
  for (const auto &[name, disk] : disks) {
    const auto reference = OneScanner(disk, InChunks(disk.size(), disk.size()));
    ASSERT_GT(reference.size(), 20u) << name;
    for (const Setting &s : kSettings) {
      SCOPED_TRACE(::testing::Message() << name << ", " << s.lanes << " lanes, segments " << s.sizes.least << "-"
                                        << s.sizes.most << ", chunks of " << s.chunk);
      ExpectSameRuns(Parallel(disk, InChunks(disk.size(), s.chunk), s.lanes, s.sizes), reference);
    }
  }
}

// 16-bit text at an odd offset whose first unit's low byte is the last NUL
// of a sector of zeros (U+2100 and then 19 letters and spaces: too short
// to be read at the even offset too). A scanner that started afresh right
// after the zeros would not see the run; cuts in the middle of the sector
// keep it.
TEST(ParallelScanner, KeepsAUnitThatBeginsInsideTheZeros) {
  std::string disk = Lines(20);
  disk.resize(2048, '\0');
  Put(disk, 2048, std::string("\x21") + Wide("he cat sat on a mat"));
  disk.resize(4096, '\0');
  const auto reference = OneScanner(disk, InChunks(disk.size(), disk.size()));
  ASSERT_EQ(reference.size(), 2u);
  ASSERT_EQ(reference[1].summary.offset, 2047u);
  for (unsigned lanes : {1u, 2u})
    ExpectSameRuns(Parallel(disk, InChunks(disk.size(), 512), lanes, {512, 1024}), reference);
}

// Holes between the pieces end the runs on both sides, in a run the lane
// goes on with as in a segment of its own.
TEST(ParallelScanner, EndsRunsAtHolesAsOneScannerDoes) {
  const std::string disk = Lines(300) + Zeros(4096) + Lines(100);
  const std::vector<Piece> pieces = {{0, 700}, {1024, 9000}, {10100, 2000}, {12100, disk.size() - 12100 - 5000},
                                     {disk.size() - 4000, 4000}};
  const auto reference = OneScanner(disk, pieces);
  ASSERT_GE(reference.size(), 4u);
  for (const Setting &s : kSettings) {
    SCOPED_TRACE(s.lanes);
    ExpectSameRuns(Parallel(disk, pieces, s.lanes, s.sizes), reference);
  }
}

// A scanner may be fed again after Finish, as ThoroughScanner can.
TEST(ParallelScanner, ScansAgainAfterFinish) {
  const std::string disk = Lines(40);
  RecordingSink sink;
  ParallelScanner scanner(sink, 2, {512, 1024});
  const auto *bytes = reinterpret_cast<const std::uint8_t *>(disk.data());
  scanner.Feed(0, bytes, disk.size());
  scanner.Finish();
  scanner.Finish();
  scanner.Feed(1 << 20, bytes, disk.size());
  scanner.Finish();
  ASSERT_EQ(sink.runs.size(), 2u);
  EXPECT_EQ(sink.runs[0].text, sink.runs[1].text);
  EXPECT_EQ(sink.runs[1].summary.offset, 1u << 20);
}

}  // namespace
}  // namespace orlamo::thorough
