/*
 * Checks EnumerateDrives against partition tables built byte by byte on FakeDisks, including
 * looping extended chains, garbage entries, starts past 2^32 and unreadable or cut-short records.
 * Each EnumerationCase gives its disk shapes and the expected results. These are the failure
 * message, one disk item per listed disk with its summed size, and every partition item in order
 * with text, drive, start, size, letter index and starting CHS. Two further tests count the record
 * reads a circular chain costs and check that a 4Kn disk's table is scaled to 512-byte sectors.
 */
#include "dravik/disk/drive_enumeration.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "dravik/disk/tests/boot_record_builder.h"
#include "tests/support/fake_disk.h"

namespace orlamo {
namespace {

using testing::BootRecordAt;
using testing::BuildDisk;
using testing::DiskShape;
using testing::FakeDisk;
using testing::FakeOpener;
using testing::TableEntry;

// Partition type bytes as stored in table entries; kLinux has no name of its own and is listed as
// Unknown.
constexpr std::uint8_t kNtfs = 0x07, kFat12 = 0x01, kFat16 = 0x06, kFat32 = 0x0C, kLinux = 0x83;
constexpr std::uint8_t kExtended = 0x05, kExtendedLba = 0x0F;

// The defaults fit entries on the first disk, 0x80, whose starting CHS bytes the builder left 0.
struct ExpectedPartition {
  std::string text;
  std::uint32_t ntRelativeSectors;
  std::uint32_t numSectors;
  std::int32_t letterIndex;
  std::uint16_t drive = 0x80;
  std::uint16_t head = 0;
  std::uint16_t sector = 0;
  std::uint16_t cylinder = 0;
};

struct EnumerationCase {
  const char *name;
  std::vector<DiskShape> disks;
  // There can be fewer disk items than shapes: eleven shapes list ten disks. After a failure a
  // later disk can still appear with a size while adding no partitions, as in
  // UnreadableMasterRecordOfTheSecondDisk.
  std::vector<std::uint32_t> diskSizes;  // numSectors of each listed disk
  std::vector<ExpectedPartition> partitions;
  // nullopt when enumeration must succeed, otherwise the exact message expected.
  std::optional<std::string> failure;
};

// Lets gtest print a failing case by its name instead of its bytes.
void PrintTo(const EnumerationCase &c, std::ostream *os) { *os << c.name; }

// For example Item("NTFS", 1, 2) gives "NTFS Disk 1 on Hard Disk 2"; the first number counts
// partitions on that disk and restarts at 1 on each disk.
std::string Item(const char *type, int number, int disk) {
  return std::string(type) + " Disk " + std::to_string(number) + " on Hard Disk " + std::to_string(disk);
}

// A 1000-sector disk whose boot record holds one entry, so the disk item's size is that entry's
// size, not 1000.
DiskShape OnePrimary(std::uint8_t type, std::uint32_t first, std::uint32_t size) {
  return {1000, {{0, {{type, first, size}}}}};
}

// An extended partition at sector 100 whose only boot record links back to
// itself: the chain never ends on its own.
DiskShape SelfLinkedChain() {
  // The disk size is 10 + 400 = 410. The FAT16 lies at 100 + 1 = 101, and the link offset 0 counts
  // from the extended base 100, which is this record again.
  return {1000, {{0, {{kNtfs, 1, 10}, {kExtended, 100, 400}}}, {100, {{kFat16, 1, 50}, {kExtended, 0, 400}}}}};
}

// Primary NTFS at 1, then kMaxExtendedLinks copies of the logical FAT16 at
// 101, numbered on from 2.
std::vector<ExpectedPartition> SelfLinkedItems(int disk, std::int32_t firstLetter) {
  // 0x7F + disk turns disk 1 into drive 0x80. The primary takes letter firstLetter and logical
  // link i takes firstLetter + 1 + i.
  std::vector<ExpectedPartition> items{
      {Item("NTFS", 1, disk), 1, 10, firstLetter, static_cast<std::uint16_t>(0x7F + disk)}};
  for (int link = 0; link < 50; ++link)
    items.push_back({Item("FAT16", 2 + link, disk), 101, 50, firstLetter + 1 + link,
                     static_cast<std::uint16_t>(0x7F + disk)});
  return items;
}

// Ten disks of three primaries and three logical partitions each: sixty
// partitions, more than the fifty records of the original array.
EnumerationCase SixtyPartitions() {
  // Each disk's chain has extended base 1000 and links 100 and 200 taken from that base. That puts
  // records at 1000, 1100 and 1200, each logical at its record + 5. The disk size sums the primary
  // entries: 10 + 10 + 10 + 2000 = 2030.
  EnumerationCase c{"SixtyPartitionsOnTenDisks", {}, {}, {}, std::nullopt};
  for (int d = 1; d <= 10; ++d) {
    c.disks.push_back({4000,
                       {{0, {{kNtfs, 10, 10}, {kFat32, 20, 10}, {kFat12, 30, 10}, {kExtended, 1000, 2000}}},
                        {1000, {{kFat16, 5, 10}, {kExtended, 100, 50}}},
                        {1100, {{kFat16, 5, 10}, {kExtended, 200, 50}}},
                        {1200, {{kLinux, 5, 10}}}}});
    c.diskSizes.push_back(2030);
    // Six partitions per disk, so disk d's letters start at 6 (d - 1), which is 54 for disk 10.
    const std::int32_t l = (d - 1) * 6;
    const auto drive = static_cast<std::uint16_t>(0x7F + d);
    c.partitions.push_back({Item("NTFS", 1, d), 10, 10, l, drive});
    c.partitions.push_back({Item("FAT32", 2, d), 20, 10, l + 1, drive});
    c.partitions.push_back({Item("FAT12", 3, d), 30, 10, l + 2, drive});
    c.partitions.push_back({Item("FAT16", 4, d), 1005, 10, l + 3, drive});
    c.partitions.push_back({Item("FAT16", 5, d), 1105, 10, l + 4, drive});
    c.partitions.push_back({Item("Unknown", 6, d), 1205, 10, l + 5, drive});
  }
  return c;
}

EnumerationCase TwoSelfLinkedDisks() {
  // Each disk gets its own fifty-link budget. Disk 1 uses letters 0 to 50, one primary and fifty
  // logicals, so disk 2 starts at 51 on drive 0x81.
  EnumerationCase c{"TwoLoopingChainsGiveMoreThanFiftyItems", {SelfLinkedChain(), SelfLinkedChain()}, {410, 410},
                    SelfLinkedItems(1, 0), std::nullopt};
  for (auto &item : SelfLinkedItems(2, 51)) c.partitions.push_back(item);
  return c;
}

// Eleven shapes are offered but only ten disk items and ten partitions are expected, on drives
// 0x80 to 0x89.
EnumerationCase ElevenDisks() {
  EnumerationCase c{"OnlyTenDisksAreOpened", {}, {}, {}, std::nullopt};
  for (int d = 1; d <= 11; ++d) c.disks.push_back(OnePrimary(kNtfs, 1, 10));
  for (int d = 1; d <= 10; ++d) {
    c.diskSizes.push_back(10);
    c.partitions.push_back({Item("NTFS", 1, d), 1, 10, d - 1, static_cast<std::uint16_t>(0x7F + d)});
  }
  return c;
}

// Record 100 links to 100 + 200 = 300, whose link 0 leads back to base 100. The fifty-link limit
// counts records read, not laps, so items alternate FAT16 at 101 and FAT32 at 301, numbered 1 to
// 50. The disk size is the extended entry's 600.
EnumerationCase TwoRecordLoop() {
  EnumerationCase c{"ChainOfTwoRecordsLinkedInACircle",
                    {{1000,
                      {{0, {{kExtended, 100, 600}}},
                       {100, {{kFat16, 1, 50}, {kExtended, 200, 100}}},
                       {300, {{kFat32, 1, 50}, {kExtended, 0, 100}}}}}},
                    {600},
                    {},
                    std::nullopt};
  for (int link = 0; link < 50; ++link) {
    const bool first = link % 2 == 0;
    c.partitions.push_back({Item(first ? "FAT16" : "FAT32", link + 1, 1), first ? 101u : 301u, 50, link});
  }
  return c;
}

const std::vector<EnumerationCase> &EnumerationCases() {
  // Worked example, ChainOfThreeLogicals, with extended base 100. Record 100 holds NTFS at 100 +
  // 63 = 163 and links to 100 + 700 = 800. That record's FAT32 starts at 863 and its link 1500
  // leads to 1600, where the Linux entry starts at 1663. The disk size is only the one primary
  // entry, 3000.
  static const std::vector<EnumerationCase> cases = {
      {"NoDisks", {}, {}, {}, std::nullopt},
      // The FAT16 entry after the empty one is not listed; the disk's size
      // still counts all four entries.
      {"EmptyEntryEndsThePrimaries",
       {{1000, {{0, {{kNtfs, 10, 100}, {kFat32, 110, 200}, {0, 0, 0}, {kFat16, 400, 50}}}}}},
       {350},
       {{Item("NTFS", 1, 1), 10, 100, 0}, {Item("FAT32", 2, 1), 110, 200, 1}}},
      {"AllZeroTable", {{1000, {}}}, {0}, {}},
      {"TypeNamesAcrossTwoDisks",
       {{1000, {{0, {{0x01, 1, 1}, {0x04, 2, 1}, {0x0E, 3, 1}, {0x0B, 4, 1}}}}},
        {1000, {{0, {{0x0C, 5, 1}, {0x0A, 6, 1}, {0x83, 7, 1}, {0x07, 8, 1}}}}}},
       {4, 4},
       {{Item("FAT12", 1, 1), 1, 1, 0},
        {Item("FAT16", 2, 1), 2, 1, 1},
        {Item("FAT16", 3, 1), 3, 1, 2},
        {Item("FAT32", 4, 1), 4, 1, 3},
        {Item("FAT32", 1, 2), 5, 1, 4, 0x81},
        {Item("Unknown", 2, 2), 6, 1, 5, 0x81},
        {Item("Unknown", 3, 2), 7, 1, 6, 0x81},
        {Item("NTFS", 4, 2), 8, 1, 7, 0x81}}},
      {"StartingHeadSectorAndCylinderCopied",
       {{1000, {{0, {{kNtfs, 63, 100, 1, 0xC1, 0x22}, {kFat32, 200, 10, 254, 0x3F, 0xFF}}}}}},
       {110},
       {{Item("NTFS", 1, 1), 63, 100, 0, 0x80, 1, 0xC1, 0x22}, {Item("FAT32", 2, 1), 200, 10, 1, 0x80, 254, 0x3F, 0xFF}}},
      // The primary after the extended entry is not listed; the logical
      // partition is numbered after the primaries.
      {"PrimaryAfterTheExtendedEntryNotListed",
       {{4000, {{0, {{kNtfs, 100, 100}, {kExtended, 1000, 2000}, {kFat32, 3000, 500}}}, {1000, {{kFat16, 63, 500}}}}}},
       {2600},
       {{Item("NTFS", 1, 1), 100, 100, 0}, {Item("FAT16", 2, 1), 1063, 500, 1}}},
      // Logical starts: extended base + link offset + the entry's own start.
      {"ChainOfThreeLogicals",
       {{4000,
         {{0, {{kExtendedLba, 100, 3000}}},
          {100, {{kNtfs, 63, 500, 3, 0x05, 0x01}, {kExtended, 700, 600}}},
          {800, {{0x0B, 63, 400}, {kExtended, 1500, 600}}},
          {1600, {{kLinux, 63, 300}}}}}},
       {3000},
       {{Item("NTFS", 1, 1), 163, 500, 0, 0x80, 3, 0x05, 0x01},
        {Item("FAT32", 2, 1), 863, 400, 1},
        {Item("Unknown", 3, 1), 1663, 300, 2}}},
      {"FourLogicalEntriesInOneRecord",
       {{1000, {{0, {{kExtended, 100, 800}}}, {100, {{kNtfs, 1, 10}, {kFat32, 20, 10}, {kFat16, 40, 10}, {kFat12, 60, 10}}}}}},
       {800},
       {{Item("NTFS", 1, 1), 101, 10, 0},
        {Item("FAT32", 2, 1), 120, 10, 1},
        {Item("FAT16", 3, 1), 140, 10, 2},
        {Item("FAT12", 4, 1), 160, 10, 3}}},
      {"EmptyFirstExtendedRecordEndsTheChain",
       {{1000, {{0, {{kNtfs, 1, 10}, {kExtended, 100, 400}}}, {100, {{0, 0, 0}, {kExtended, 200, 100}}}}}},
       {410},
       {{Item("NTFS", 1, 1), 1, 10, 0}}},
      {"NumbersRestartOnEachDiskLettersGoOn",
       {{1000, {{0, {{kNtfs, 10, 100}, {kFat32, 200, 100}}}}},
        {1000, {{0, {{kFat16, 50, 70}, {kExtended, 200, 500}}}, {200, {{0x0B, 10, 100}}}}}},
       {200, 570},
       {{Item("NTFS", 1, 1), 10, 100, 0},
        {Item("FAT32", 2, 1), 200, 100, 1},
        {Item("FAT16", 1, 2), 50, 70, 2, 0x81},
        {Item("FAT32", 2, 2), 210, 100, 3, 0x81}}},
      // The extended base of the first disk must not move the second disk's
      // partitions.
      {"ExtendedBaseStartsAgainOnTheNextDisk",
       {{1000, {{0, {{kExtended, 100, 400}}}, {100, {{kNtfs, 1, 50}}}}}, OnePrimary(kNtfs, 20, 30)},
       {400, 30},
       {{Item("NTFS", 1, 1), 101, 50, 0}, {Item("NTFS", 1, 2), 20, 30, 1, 0x81}}},
      // Sizes that add past 32 bits saturate; starts far past the disk are
      // listed as stored.
      {"GarbageEntries",
       {{100, {{0, {{0xFF, 0xFFFFFFF0, 0xFFFFFFFF}, {0x9C, 0x12345678, 0xFFFFFFFF}, {0x42, 7, 0xFFFFFFFF}, {0xEE, 1, 0xFFFFFFFF}}}}}},
       {0xFFFFFFFF},
       {{Item("Unknown", 1, 1), 0xFFFFFFF0, 0xFFFFFFFF, 0},
        {Item("Unknown", 2, 1), 0x12345678, 0xFFFFFFFF, 1},
        {Item("Unknown", 3, 1), 7, 0xFFFFFFFF, 2},
        {Item("Unknown", 4, 1), 1, 0xFFFFFFFF, 3}}},
      {"ExtendedEntryPointingPastTheDisk",
       {{100, {{0, {{kNtfs, 1, 10}, {kExtended, 0xFFFFFF00, 10}}}}}, OnePrimary(kNtfs, 1, 10)},
       {20, 10},
       {{Item("NTFS", 1, 1), 1, 10, 0}},
       "Extended partition not accessible!"},
      // Base 100 + link 0xFFFFFFF0 is sector 2^32 + 0x54, not sector 0x54,
      // where a record that must not be followed lies.
      {"LinkPastTwoToTheThirtyTwoSectors",
       {{1000,
         {{0, {{kExtended, 100, 400}}},
          {100, {{kNtfs, 1, 10}, {kExtended, 0xFFFFFFF0, 10}}},
          {0x54, {{kFat32, 1, 10}}}}}},
       {400},
       {{Item("NTFS", 1, 1), 101, 10, 0}},
       "Extended partition not accessible!"},
      // A logical start that does not fit 32 bits cannot be addressed: it is
      // left out rather than wrapped onto the start of the disk.
      {"LogicalStartPastTwoToTheThirtyTwoSectors",
       {{1000, {{0, {{kExtended, 100, 400}}}, {100, {{kFat32, 0xFFFFFFF0, 10}, {kNtfs, 1, 10}}}}}},
       {400},
       {{Item("NTFS", 1, 1), 101, 10, 0}}},
      {"ChainLinkedToItselfEndsAfterFiftyRecords", {SelfLinkedChain()}, {410}, SelfLinkedItems(1, 0)},
      TwoRecordLoop(),
      TwoSelfLinkedDisks(),
      SixtyPartitions(),
      ElevenDisks(),
      // The second record of the chain is unreadable: what was found before
      // it stays, and the next disk is not scanned.
      {"UnreadableExtendedRecord",
       {{1000,
         {{0, {{kNtfs, 1, 10}, {kExtended, 100, 400}}}, {100, {{kFat16, 1, 50}, {kExtended, 200, 100}}}},
         {300}},
        OnePrimary(kNtfs, 1, 10)},
       {410, 10},
       {{Item("NTFS", 1, 1), 1, 10, 0}, {Item("FAT16", 2, 1), 101, 50, 1}},
       "Extended partition not accessible!"},
      {"UnreadableFirstExtendedRecord",
       {{1000, {{0, {{kNtfs, 1, 10}, {kExtended, 100, 400}}}}, {100}}},
       {410},
       {{Item("NTFS", 1, 1), 1, 10, 0}},
       "Extended partition not accessible!"},
      {"UnreadableMasterRecordOfTheSecondDisk",
       {OnePrimary(kNtfs, 1, 10), {1000, {{0, {{kNtfs, 1, 10}}}}, {0}}, OnePrimary(kFat32, 1, 10)},
       {10, 0, 10},
       {{Item("NTFS", 1, 1), 1, 10, 0}},
       "Partition table not accessible!"},
      {"UnreadableMasterRecordOfTheFirstDisk",
       {{1000, {{0, {{kNtfs, 1, 10}}}}, {0}}, OnePrimary(kFat32, 1, 10)},
       {0, 10},
       {},
       "Partition table not accessible!"},
      {"DiskShorterThanOneSector", {{1, {}, {}, 100}}, {0}, {}, "Partition table not accessible!"},
      // The first two entries arrived, the rest of the record did not: the
      // disk's size must not come from half a table.
      {"MasterRecordCutAfterTwoEntries",
       {{1, {{0, {{kNtfs, 1, 5000}, {kFat32, 6000, 7000}}}}, {}, 480}},
       {0},
       {},
       "Partition table not accessible!"},
  };
  return cases;
}

// Runs every EnumerationCase as its own test, named after the case.
class DriveEnumerationTest : public ::testing::TestWithParam<EnumerationCase> {};

// The whole descriptor is compared with ==. So a disk item must carry exactly sector 1, type
// kDisk, letterIndex -1 and its size, with every other field at its default.
DriveDescriptor ExpectedDisk(std::uint16_t drive, std::uint32_t size) {
  DriveDescriptor d;
  d.drive = drive;
  d.sector = 1;
  d.numSectors = size;
  d.type = DescriptorType::kDisk;
  d.letterIndex = -1;
  return d;
}

// relativeSectors and bootable stay at their defaults, so the enumeration must put the absolute
// start in ntRelativeSectors even for logicals.
DriveDescriptor ExpectedRecord(const ExpectedPartition &p) {
  DriveDescriptor d;
  d.drive = p.drive;
  d.cylinder = p.cylinder;
  d.head = p.head;
  d.sector = p.sector;
  d.numSectors = p.numSectors;
  d.type = DescriptorType::kPartition;
  d.ntRelativeSectors = p.ntRelativeSectors;
  d.letterIndex = p.letterIndex;
  return d;
}

TEST_P(DriveEnumerationTest, ListsDisksAndPartitionsOfTheTables) {
  const EnumerationCase &c = GetParam();
  std::vector<std::shared_ptr<FakeDisk>> disks;
  // Each shape becomes a FakeDisk, and the opener serves them under its paths in order, so shape n
  // is expected as drive 0x80 + n.
  for (const auto &shape : c.disks) disks.push_back(BuildDisk(shape));
  const FakeOpener opener(disks);
  PhysicalDrives drives(opener.Paths(), opener);

  const EnumerationResult result = EnumerateDrives(drives);

  // Compares the optional messages, so both an unexpected failure and a missing one fail the test.
  EXPECT_EQ(result.failure, c.failure);
  EXPECT_EQ(result.diskCount, static_cast<int>(c.diskSizes.size()));
  const auto &items = result.tree.Items();
  // Two roots plus the expected disks and partitions; asserted first so the loops below never
  // index past the end.
  ASSERT_EQ(items.size(), 2 + c.diskSizes.size() + c.partitions.size());

  EXPECT_EQ(items[0].text, "Physical Drives");
  EXPECT_EQ(items[0].parent, kNoParent);
  EXPECT_FALSE(items[0].descriptor.has_value());
  for (std::size_t n = 0; n < c.diskSizes.size(); ++n) {
    const TreeItem &disk = items[1 + n];
    SCOPED_TRACE("disk " + std::to_string(n));
    EXPECT_EQ(disk.text, "Hard Disk " + std::to_string(n + 1));
    EXPECT_EQ(disk.parent, 0);
    EXPECT_EQ(disk.image, kImageDisk);
    EXPECT_EQ(disk.descriptor, ExpectedDisk(static_cast<std::uint16_t>(0x80 + n), c.diskSizes[n]));
  }

  // The Logical Drives root comes right after the last disk item, e.g. index 3 with two disks.
  const int logicalRoot = static_cast<int>(1 + c.diskSizes.size());
  EXPECT_EQ(items[logicalRoot].text, "Logical Drives");
  EXPECT_EQ(items[logicalRoot].parent, kNoParent);
  EXPECT_FALSE(items[logicalRoot].descriptor.has_value());
  for (std::size_t k = 0; k < c.partitions.size(); ++k) {
    const TreeItem &item = items[static_cast<std::size_t>(logicalRoot) + 1 + k];
    SCOPED_TRACE("partition " + std::to_string(k));
    EXPECT_EQ(item.text, c.partitions[k].text);
    EXPECT_EQ(item.parent, logicalRoot);
    EXPECT_EQ(item.image, kImagePartition);
    EXPECT_EQ(item.descriptor, ExpectedRecord(c.partitions[k]));
  }
}

// Names each instance after EnumerationCase::name, which therefore has to be a valid gtest name of
// letters and digits.
INSTANTIATE_TEST_SUITE_P(TableShapes, DriveEnumerationTest, ::testing::ValuesIn(EnumerationCases()),
                         [](const auto &info) { return std::string(info.param.name); });

// Each link reads one record, so a circular chain costs at most
// kMaxExtendedLinks reads of it.
TEST(DriveEnumerationLinkTest, CircularChainIsReadFiftyTimes) {
  auto disk = BuildDisk(SelfLinkedChain());
  const FakeOpener opener({disk});
  PhysicalDrives drives(opener.Paths(), opener);
  EnumerateDrives(drives);
  int reads = 0;
  // Sector 100 holds the self-linked record. Each read at byte offset 100 x 512 = 51200 is one
  // link followed, the first one included.
  for (const auto &call : disk->Reads()) reads += call.offset == 100 * 512 ? 1 : 0;
  EXPECT_EQ(reads, 50);
}

// A 4Kn disk's table counts in 4096-byte sectors, its extended chain too:
// every place and size is eight of ours.
TEST(DriveEnumeration4KnTest, TablesCountInTheDisksOwnSectors) {
  // 16000 sectors of 512 bytes make 2000 sectors of 4096 bytes. The disk reports 4096 as its
  // logical size, while Sector() below still counts 512-byte sectors, hence the x 8.
  auto disk = FakeDisk::OfSectors(2000 * 8);
  disk->SetLogicalSectorSize(4096);
  testing::WriteEntry(disk->Sector(0), 0, {kFat32, 256, 1024});
  // The extended base is the disk's sector 1300, which Sector() reaches as 1300 x 8 = 10400.
  testing::WriteEntry(disk->Sector(0), 1, {kExtended, 1300, 600});
  disk->Sector(0)[510] = 0x55;
  disk->Sector(0)[511] = 0xAA;
  std::uint8_t *chain = disk->Sector(1300 * 8);
  testing::WriteEntry(chain, 0, {kFat16, 1, 100});
  chain[510] = 0x55;
  chain[511] = 0xAA;
  const FakeOpener opener({disk});
  PhysicalDrives drives(opener.Paths(), opener);
  const EnumerationResult result = EnumerateDrives(drives);
  ASSERT_FALSE(result.failure.has_value()) << *result.failure;
  std::vector<std::pair<std::uint64_t, std::uint64_t>> places;
  for (const TreeItem &item : result.tree.Items())
    if (item.descriptor && item.descriptor->type == DescriptorType::kPartition)
      places.emplace_back(item.descriptor->ntRelativeSectors, item.descriptor->numSectors);
  // FAT32 at 256 of the disk's sectors is 2048 of ours and 1024 is 8192. The logical at 1300 + 1 =
  // 1301 is 10408, and its 100 sectors are 800.
  EXPECT_EQ(places, (std::vector<std::pair<std::uint64_t, std::uint64_t>>{{256 * 8, 1024 * 8}, {1301 * 8, 100 * 8}}));
  const TreeItem *first = result.tree.FindByText("Hard Disk 1");
  ASSERT_NE(first, nullptr);
  // The disk size sums the two primary entries: (1024 + 600) x 8 = 12992.
  EXPECT_EQ(first->descriptor->numSectors, (1024u + 600u) * 8);
}

}  // namespace
}  // namespace orlamo
