/*
 * Checks ReadSectors against a fake disk whose bytes depend on their offset, so each sector of the
 * buffer shows whether it came from the right place, was zeroed or got the 0xE5 fill. Each case
 * describes the disk, its bad sectors and a request. The test then compares the result, the
 * buffer, the bytes after the request, the unchanged request, the device reads and the pump calls.
 */
#include "dravik/disk/sector_reader.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "dravik/disk/physical_drives.h"
#include "platform/tests/scratch_dir.h"
#include "tests/support/fake_disk.h"

namespace orlamo {
namespace {

using testing::FakeDisk;
using testing::FakeOpener;
using testing::PatternByte;

// Counts PumpOneMessage calls. In the cases below there is one per read attempt, including
// attempts on a drive that has no device.
class CountingPump final : public MessagePump {
 public:
  void PumpOneMessage() override { ++calls; }
  int calls = 0;
};

// Pre-fill of the buffer, set apart from the zeros and the 0xE5 the reader writes, so bytes past
// the request can be seen to stay untouched.
constexpr std::uint8_t kStale = 0xAA;

struct SectorRun {
  std::uint64_t first;
  std::uint64_t count;
};

struct ReaderCase {
  const char *name;
  // The disk: `stored` sectors from `firstStored` on, then `tailBytes` of a
  // short final block; sectors before firstStored read as zeros.
  std::uint64_t firstStored;
  std::uint64_t stored;
  std::size_t tailBytes;
  std::vector<SectorRun> bad;
  // The request.
  std::uint16_t drive;
  // These two fields add up to the first absolute sector the request reads.
  std::uint32_t ntRelativeSectors;
  std::uint32_t relativeSectors;
  std::uint32_t numSectors;
  // What the buffer must hold, one letter per sector: D the disk's bytes,
  // 0 zeros, E the 0xE5 fill, P the short final block's bytes then zeros.
  bool expectOk;
  std::string expectSectors;
  // This is empty when the drive has no device. A zero-sector request still makes one zero-length
  // read, and it succeeds over the bad sector 5.
  std::vector<SectorRun> expectReads;  // the device reads, in sectors
  int expectPumps;
};

void PrintTo(const ReaderCase &c, std::ostream *os) { *os << c.name; }

std::string Repeat(char c, std::size_t n) { return std::string(n, c); }

constexpr std::uint16_t kDrive0 = 0x80;
constexpr std::uint64_t k4GiBSector = 0x800000;       // first sector whose offset needs 33 bits
constexpr std::uint64_t k2To32Sector = 0x100000000;  // first sector number that needs 33 bits

// A failed read of several sectors is retried on its first sector alone. If that retry fails, the
// first sector gets the 0xE5 fill and the rest are zeros; otherwise the sectors the first read
// delivered are kept and zeros follow them. MiddleSectorBad reads sectors 10 to 14 with 12 bad:
// the first read stops after 10 and 11, and the retry of 10 succeeds. That gives DD000 and the
// reads {10,5},{10,1}. A single-sector request is never retried and gets zeros. A sector the retry
// gets only in part, as in RunStartingInTheShortFinalBlock, counts as failed.
const ReaderCase kReaderCases[] = {
    {"HundredSectorsInOneRead", 0, 200, 0, {}, kDrive0, 0, 0, 100, true, Repeat('D', 100), {{0, 100}}, 1},
    {"RunInsideAPartition", 0, 200, 0, {}, kDrive0, 50, 30, 10, true, Repeat('D', 10), {{80, 10}}, 1},
    {"OneGoodSector", 0, 200, 0, {}, kDrive0, 0, 7, 1, true, "D", {{7, 1}}, 1},
    {"OneBadSectorAloneGetsNoFill", 0, 200, 0, {{7, 1}}, kDrive0, 0, 7, 1, false, "0", {{7, 1}}, 1},
    {"FirstSectorBad", 0, 200, 0, {{10, 1}}, kDrive0, 10, 0, 4, false, "E000", {{10, 4}, {10, 1}}, 2},
    {"MiddleSectorBad", 0, 200, 0, {{12, 1}}, kDrive0, 10, 0, 5, false, "DD000", {{10, 5}, {10, 1}}, 2},
    {"LastSectorBad", 0, 200, 0, {{14, 1}}, kDrive0, 10, 0, 5, false, "DDDD0", {{10, 5}, {10, 1}}, 2},
    {"LongBadRunFromTheFirstSector", 0, 200, 0, {{20, 150}}, kDrive0, 20, 0, 100, false, "E" + Repeat('0', 99),
     {{20, 100}, {20, 1}}, 2},
    {"LongBadRunFromTheMiddle", 0, 200, 0, {{40, 100}}, kDrive0, 0, 20, 100, false,
     Repeat('D', 20) + Repeat('0', 80), {{20, 100}, {20, 1}}, 2},
    {"InterleavedFailures", 0, 200, 0, {{22, 1}, {25, 1}, {27, 1}}, kDrive0, 20, 0, 10, false,
     "DD" + Repeat('0', 8), {{20, 10}, {20, 1}}, 2},
    {"InterleavedFailuresFromTheFirstSector", 0, 200, 0, {{20, 1}, {22, 1}, {24, 1}}, kDrive0, 20, 0, 10, false,
     "E" + Repeat('0', 9), {{20, 10}, {20, 1}}, 2},
    {"RunEndingPastTheDisk", 0, 200, 0, {}, kDrive0, 198, 0, 4, false, "DD00", {{198, 4}, {198, 1}}, 2},
    {"RunStartingPastTheDisk", 0, 200, 0, {}, kDrive0, 250, 0, 3, false, "E00", {{250, 3}, {250, 1}}, 2},
    {"OneSectorPastTheDisk", 0, 200, 0, {}, kDrive0, 200, 0, 1, false, "0", {{200, 1}}, 1},
    {"RunOverTheShortFinalBlock", 0, 200, 100, {}, kDrive0, 199, 0, 3, false, "DP0", {{199, 3}, {199, 1}}, 2},
    {"ShortFinalBlockAlone", 0, 200, 100, {}, kDrive0, 200, 0, 1, false, "P", {{200, 1}}, 1},
    {"RunStartingInTheShortFinalBlock", 0, 200, 100, {}, kDrive0, 200, 0, 2, false, "E0", {{200, 2}, {200, 1}}, 2},
    {"OffsetPastFourGiB", k4GiBSector, 64, 0, {}, kDrive0, k4GiBSector, 3, 8, true, Repeat('D', 8),
     {{k4GiBSector + 3, 8}}, 1},
    {"SumPastTwoToTheThirtyTwoSectors", k2To32Sector, 64, 0, {}, kDrive0, 0xFFFFFFF0, 0x20, 4, true, "DDDD",
     {{k2To32Sector + 0x10, 4}}, 1},
    {"FailurePastTwoToTheThirtyTwoSectors", k2To32Sector, 64, 0, {{k2To32Sector + 0x12, 1}}, kDrive0, 0xFFFFFFF0,
     0x20, 4, false, "DD00", {{k2To32Sector + 0x10, 4}, {k2To32Sector + 0x10, 1}}, 2},
    {"BothFieldsAtTheirMaximum", 0x1FFFFFFF0, 32, 0, {}, kDrive0, 0xFFFFFFFF, 0xFFFFFFFF, 2, true, "DD",
     {{0x1FFFFFFFE, 2}}, 1},
    {"DriveNeverOpened", 0, 200, 0, {}, 0x81, 0, 0, 3, false, "E00", {}, 2},
    {"DriveNumberPastTheTable", 0, 200, 0, {}, 0x100, 0, 0, 1, false, "0", {}, 1},
    {"NoSectorsAsked", 0, 200, 0, {{5, 1}}, kDrive0, 5, 0, 0, true, "", {{5, 0}}, 1},
};

class SectorReaderTest : public ::testing::TestWithParam<ReaderCase> {};

std::shared_ptr<FakeDisk> MakeDisk(const ReaderCase &c) {
  auto disk = FakeDisk::OfSectorsAt(c.firstStored, c.stored);
  // The tail bytes leave the sector after the stored ones only partly on the disk.
  disk->Bytes().resize(c.stored * kSectorSize + c.tailBytes);
  const std::uint64_t base = c.firstStored * kSectorSize;
  // PatternByte is keyed on the absolute byte offset, the same key CheckSector uses, so a sector
  // read from the wrong place fails the comparison.
  for (std::size_t i = 0; i < disk->Bytes().size(); ++i) disk->Bytes()[i] = PatternByte(base + i);
  for (const auto &run : c.bad) disk->MarkBadRange(run.first, run.count);
  return disk;
}

// Describes how sector `k` of the buffer differs from what `letter` asks,
// or returns an empty text.
std::string CheckSector(const std::uint8_t *got, char letter, std::uint64_t absoluteSector, std::size_t tailBytes) {
  for (std::size_t i = 0; i < kSectorSize; ++i) {
    const std::uint64_t offset = absoluteSector * kSectorSize + i;
    std::uint8_t want = 0;
    // A P sector matches the disk only for its first tailBytes bytes. Past them it must be zero,
    // like a 0 sector.
    if (letter == 'D' || (letter == 'P' && i < tailBytes)) want = PatternByte(offset);
    if (letter == 'E') want = kUnreadableFill;
    if (got[i] != want)
      return "byte " + std::to_string(i) + " is " + std::to_string(got[i]) + ", not " + std::to_string(want);
  }
  return {};
}

TEST_P(SectorReaderTest, DeliversWhatTheDiskHadAndFillsTheRest) {
  const ReaderCase &c = GetParam();
  auto disk = MakeDisk(c);
  PhysicalDrives drives({"fake0"}, FakeOpener({disk}));
  ASSERT_TRUE(drives.OpenPhysicalDrive(0));

  DriveDescriptor request;
  request.drive = c.drive;
  request.ntRelativeSectors = c.ntRelativeSectors;
  request.relativeSectors = c.relativeSectors;
  request.numSectors = c.numSectors;
  request.letterIndex = 3;
  // A full copy, so a change to any field of the request shows in the comparison after the call.
  const DriveDescriptor before = request;
  // One sector more than asked: the reader must not write past the request.
  std::vector<std::uint8_t> buffer((c.numSectors + 1) * kSectorSize, kStale);
  CountingPump pump;

  EXPECT_EQ(ReadSectors(drives.Handles(), request, buffer.data(), pump), c.expectOk);

  EXPECT_EQ(request, before) << "the request was modified";
  EXPECT_EQ(pump.calls, c.expectPumps);
  ASSERT_EQ(c.expectSectors.size(), c.numSectors);
  // The sum is taken in 64 bits: 0xFFFFFFF0 + 0x20 is 0x100000010, more than either 32-bit field
  // holds.
  const std::uint64_t first = std::uint64_t{c.ntRelativeSectors} + c.relativeSectors;
  for (std::size_t k = 0; k < c.numSectors; ++k) {
    const std::string fault = CheckSector(buffer.data() + k * kSectorSize, c.expectSectors[k], first + k, c.tailBytes);
    EXPECT_TRUE(fault.empty()) << "sector " << k << " (" << c.expectSectors[k] << "): " << fault;
  }
  for (std::size_t i = c.numSectors * kSectorSize; i < buffer.size(); ++i)
    ASSERT_EQ(buffer[i], kStale) << "written past the request at byte " << i;

  // The fake logs reads in bytes, while the table gives them in sectors.
  ASSERT_EQ(disk->Reads().size(), c.expectReads.size());
  for (std::size_t r = 0; r < c.expectReads.size(); ++r) {
    EXPECT_EQ(disk->Reads()[r].offset, c.expectReads[r].first * kSectorSize) << "read " << r;
    EXPECT_EQ(disk->Reads()[r].length, c.expectReads[r].count * kSectorSize) << "read " << r;
  }
}

INSTANTIATE_TEST_SUITE_P(FailurePatterns, SectorReaderTest, ::testing::ValuesIn(kReaderCases),
                         [](const auto &info) { return std::string(info.param.name); });

}  // namespace
}  // namespace orlamo
