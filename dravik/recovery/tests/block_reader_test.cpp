/*
 * Tests that BlockReader, which reads ahead in large requests, hands out for each block the same
 * success flag and bytes as reading that block alone with ReadSectors. The cases cover
 * random-filled fake disks with bad ranges, a partial last block, a partition offset, out-of-order
 * requests and a drive that was never opened.
 */
#include "dravik/recovery/block_reader.h"

#include <gtest/gtest.h>

#include <random>

#include "dravik/disk/sector_reader.h"
#include "tests/support/drive_under_test.h"

namespace orlamo::testing {
namespace {

std::shared_ptr<FakeDisk> RandomDisk(std::uint64_t sectors, std::mt19937 &random) {
  auto disk = FakeDisk::OfSectors(sectors);
  // Every byte comes from the seeded generator, so a block handed out for the wrong sector would
  // not compare equal.
  for (std::uint8_t &b : disk->Bytes()) b = static_cast<std::uint8_t>(random());
  return disk;
}

// What a block-by-block reader gives for the block at `relative`.
std::pair<bool, std::vector<std::uint8_t>> DirectBlock(const DriveHandleTable &handles, DriveDescriptor base,
                                                       std::uint32_t relative) {
  NoPump pump;
  // Bytes that ReadSectors leaves unwritten stay 0x5A, so the comparison also checks which bytes
  // each side writes.
  std::vector<std::uint8_t> block(kBlockBytes, 0x5A);
  base.relativeSectors = relative;
  base.numSectors = kBlockSectors;
  const bool ok = ReadSectors(handles, base, block.data(), pump);
  return {ok, block};
}

struct Layout {
  const char *name;
  std::uint64_t diskSectors;
  std::uint32_t partitionStart;
  std::vector<std::pair<std::uint64_t, std::uint64_t>> badRuns;  // first sector, count
};

// The read-ahead must hand out exactly the bytes and results of reading
// each block on its own, over good stretches, bad sectors and the disk end.
TEST(BlockReader, GivesWhatBlockByBlockReadingGives) {
  const Layout layouts[] = {
      {"all good", 5000, 0, {}},
      {"end inside a block", 4321, 0, {}},
      {"single bad sectors", 6000, 0, {{0, 1}, {150, 1}, {2099, 1}, {2100, 1}, {3999, 1}}},
      {"long bad run", 9000, 0, {{1500, 2600}}},
      {"interleaved", 5000, 0, {{100, 1}, {300, 50}, {450, 1}, {2000, 100}, {2300, 1}}},
      {"partition offset", 7000, 1234, {{1234, 1}, {3000, 7}}},
  };
  std::mt19937 random(7);
  for (const Layout &layout : layouts) {
    DriveUnderTest drive(RandomDisk(layout.diskSectors, random), layout.partitionStart);
    for (const auto &[first, count] : layout.badRuns) drive.disk->MarkBadRange(first, count);
    BlockReader reader(drive.handles, drive.base, drive.pump);
    // Direct reads go through the twin's handles, kept apart from those the read-ahead reader
    // uses.
    const DriveUnderTest twin = drive.Twin();
    // Reads 700 sectors past the partition's end, so blocks beyond the disk are compared too: for
    // 4321 sectors the last block asked for starts at 5000.
    const std::uint32_t last = static_cast<std::uint32_t>(layout.diskSectors - layout.partitionStart) + 700;
    for (std::uint32_t relative = 0; relative < last; relative += kBlockSectors) {
      const bool ok = reader.ReadBlock(relative);
      const auto [directOk, direct] = DirectBlock(twin.handles, twin.base, relative);
      ASSERT_EQ(ok, directOk) << layout.name << " block at " << relative;
      ASSERT_EQ(std::vector<std::uint8_t>(reader.Block(), reader.Block() + kBlockBytes), direct)
          << layout.name << " block at " << relative;
    }
  }
}

TEST(BlockReader, ReadsAheadInLargeRequests) {
  std::mt19937 random(3);
  DriveUnderTest drive(RandomDisk(10000, random));
  BlockReader reader(drive.handles, drive.base, drive.pump);
  for (std::uint32_t relative = 0; relative < 10000; relative += kBlockSectors) ASSERT_TRUE(reader.ReadBlock(relative));
  // Every request has the stretch length, and with 100 blocks read, at most six requests shows
  // that reads were grouped and not made per block.
  for (const ReadCall &call : drive.disk->Reads()) EXPECT_EQ(call.length, BlockReader::kStretchBytes);
  EXPECT_LE(drive.disk->Reads().size(), 6u);
}

TEST(BlockReader, OutOfOrderRequestsStillGetTheirOwnBlock) {
  std::mt19937 random(5);
  DriveUnderTest drive(RandomDisk(8000, random));
  BlockReader reader(drive.handles, drive.base, drive.pump);
  const DriveUnderTest twin = drive.Twin();
  // Jumps backward and forward and includes 150, which is mid-block, so each block is checked
  // against the sector asked for rather than the read-ahead order.
  for (std::uint32_t relative : {0u, 5000u, 150u, 100u, 7950u, 2000u, 4000u, 4100u}) {
    const bool ok = reader.ReadBlock(relative);
    const auto [directOk, direct] = DirectBlock(twin.handles, twin.base, relative);
    ASSERT_EQ(ok, directOk) << relative;
    ASSERT_EQ(std::vector<std::uint8_t>(reader.Block(), reader.Block() + kBlockBytes), direct) << relative;
  }
}

TEST(BlockReader, DriveThatIsNotOpenFailsEveryBlock) {
  DriveHandleTable handles;
  DriveDescriptor base;
  base.drive = 0x82;
  NoPump pump;
  BlockReader reader(handles, base, pump);
  EXPECT_FALSE(reader.ReadBlock(0));
  // A drive that was never opened fails the block, which then holds kUnreadableFill in its first
  // 512 bytes and zeros after them.
  std::vector<std::uint8_t> expected(kBlockBytes, 0);
  std::fill(expected.begin(), expected.begin() + 512, kUnreadableFill);
  EXPECT_EQ(std::vector<std::uint8_t>(reader.Block(), reader.Block() + kBlockBytes), expected);
}

}  // namespace
}  // namespace orlamo::testing
