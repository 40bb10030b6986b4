// GPT disks as sfdisk, mkfs.vfat and mkfs.ext4 write them, intact and
// damaged, listed in the drive tree.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "dravik/disk/drive_enumeration.h"
#include "dravik/disk/drive_information.h"
#include "dravik/disk/tests/boot_record_builder.h"
#include "platform/tests/scratch_dir.h"

namespace orlamo {
namespace {

using testing::ScratchDir;

const std::string kGptImageScript = GPT_IMAGE_SCRIPT;

// The layout make-gpt-image.sh writes: 32,768 sectors, the backup table in
// the last 33 of them.
constexpr std::uint64_t kDiskSectors = 32768;
constexpr std::uint64_t kPrimaryHeader = 1;
constexpr std::uint64_t kPrimaryEntries = 2;
constexpr std::uint64_t kBackupHeader = kDiskSectors - 1;
constexpr std::uint64_t kBackupEntries = kDiskSectors - 33;
// Header field: the first sector of the entry array (8 bytes).
constexpr std::uint64_t kEntryArrayField = 72;
// Entry field: the first sector of the partition (8 bytes).
constexpr std::uint64_t kEntryStartField = 32;

struct Expected {
  std::string text;
  std::uint64_t first;
  std::uint64_t size;
  PartitionTable table;
};

const std::vector<Expected> kFromGpt = {
    {"FAT16 Disk 1 on Hard Disk 1", 2048, 8192, PartitionTable::kGpt},
    {"ext4 Disk 2 on Hard Disk 1", 10240, 8192, PartitionTable::kGpt},
    {"Unknown Disk 3 on Hard Disk 1", 18432, 2048, PartitionTable::kGpt},
};
// The protective entry alone, as an MBR disk shows it.
const std::vector<Expected> kFromMbr = {
    {"Unknown Disk 1 on Hard Disk 1", 1, kDiskSectors - 1, PartitionTable::kMbr},
};

void Poke(const std::string &image, std::uint64_t sector, std::uint64_t offset, std::uint8_t value) {
  ASSERT_TRUE(testing::WriteAt(image, sector * kSectorSize + offset, {value}));
}

void WriteMbrEntry(const std::string &image, int i, const testing::TableEntry &entry) {
  std::vector<std::uint8_t> mbr = testing::ReadWholeFile(image);
  mbr.resize(kSectorSize);
  testing::WriteEntry(mbr.data(), i, entry);
  ASSERT_TRUE(testing::WriteAt(image, 0, mbr));
}

struct DamageCase {
  const char *name;
  std::function<void(const std::string &image)> damage;
  std::vector<Expected> expected;
  std::uint64_t diskSectors;
};

void PrintTo(const DamageCase &c, std::ostream *os) { *os << c.name; }

const DamageCase kDamageCases[] = {
    {"Intact", [](const std::string &) {}, kFromGpt, kDiskSectors},
    // A hybrid MBR names a partition beside the protective entry: the disk
    // is still listed once, from its GPT.
    {"HybridMbrAfterTheProtectiveEntry",
     [](const std::string &image) { WriteMbrEntry(image, 1, {0x06, 2048, 8192}); }, kFromGpt, kDiskSectors},
    {"HybridMbrBeforeTheProtectiveEntry",
     [](const std::string &image) {
       WriteMbrEntry(image, 0, {0x06, 2048, 8192});
       WriteMbrEntry(image, 1, {0xEE, 1, kDiskSectors - 1});
     },
     kFromGpt, kDiskSectors},
    // The primary header points at the wrong entry array; only its checksum
    // tells, and the backup at the disk end is used.
    {"PrimaryHeaderFailsItsChecksum",
     [](const std::string &image) { Poke(image, kPrimaryHeader, kEntryArrayField, 3); }, kFromGpt, kDiskSectors},
    // The primary array moves partition 1 by one sector; only the array
    // checksum in the header tells.
    {"PrimaryEntriesFailTheirChecksum",
     [](const std::string &image) { Poke(image, kPrimaryEntries, kEntryStartField, 0x01); }, kFromGpt, kDiskSectors},
    {"BackupDamagedPrimaryIntact", [](const std::string &image) { Poke(image, kBackupHeader, kEntryArrayField, 3); },
     kFromGpt, kDiskSectors},
    {"BothHeadersFail",
     [](const std::string &image) {
       Poke(image, kPrimaryHeader, kEntryArrayField, 3);
       Poke(image, kBackupHeader, kEntryArrayField, 3);
     },
     kFromMbr, kDiskSectors - 1},
    {"PrimaryHeaderAndBackupEntriesFail",
     [](const std::string &image) {
       Poke(image, kPrimaryHeader, kEntryArrayField, 3);
       Poke(image, kBackupEntries, kEntryStartField, 0x01);
     },
     kFromMbr, kDiskSectors - 1},
    // Without a protective entry the GPT is not looked for.
    {"MbrWithoutProtectiveEntry", [](const std::string &image) { WriteMbrEntry(image, 0, {0x0B, 2048, 8192}); },
     {{"FAT32 Disk 1 on Hard Disk 1", 2048, 8192, PartitionTable::kMbr}}, 8192},
};

class GptEnumerationTest : public ::testing::TestWithParam<DamageCase> {
 protected:
  static void SetUpTestSuite() {
    dir_ = new ScratchDir();
    made_ = testing::RunQuietly("bash '" + kGptImageScript + "' '" + Pristine() + "'") &&
            testing::MakeEmptyImage(MbrDisk(), 4 << 20) &&
            testing::RunQuietly("echo 'start=2048, type=6' | sfdisk --quiet '" + MbrDisk() + "'");
  }
  static void TearDownTestSuite() {
    delete dir_;
    dir_ = nullptr;
  }
  static std::string Pristine() { return dir_->File("pristine.img"); }
  static std::string MbrDisk() { return dir_->File("mbr.img"); }

  static ScratchDir *dir_;
  static bool made_;
};

ScratchDir *GptEnumerationTest::dir_ = nullptr;
bool GptEnumerationTest::made_ = false;

// A GPT disk followed by an MBR disk: the partitions of the second are
// numbered from 1 again while letterIndex counts on.
TEST_P(GptEnumerationTest, ListsTheDiskFromItsGptOrElseFromItsMbr) {
  ASSERT_TRUE(made_) << "the image tools could not build the fixtures";
  const DamageCase &c = GetParam();
  ScratchDir scratch;
  const std::string image = scratch.File("gpt.img");
  std::filesystem::copy_file(Pristine(), image);
  c.damage(image);
  PhysicalDrives drives({image, MbrDisk()});

  const EnumerationResult result = EnumerateDrives(drives);

  ASSERT_FALSE(result.failure.has_value()) << *result.failure;
  const auto &items = result.tree.Items();
  ASSERT_EQ(items.size(), 4 + c.expected.size() + 1);
  ASSERT_TRUE(items[1].descriptor.has_value());
  EXPECT_EQ(items[1].descriptor->numSectors, c.diskSectors);
  EXPECT_EQ(items[1].descriptor->table, c.expected.front().table);
  for (std::size_t k = 0; k < c.expected.size(); ++k) {
    const Expected &e = c.expected[k];
    SCOPED_TRACE(e.text);
    const TreeItem &item = items[4 + k];
    EXPECT_EQ(item.text, e.text);
    EXPECT_EQ(item.parent, 3);
    ASSERT_TRUE(item.descriptor.has_value());
    EXPECT_EQ(item.descriptor->drive, 0x80);
    EXPECT_EQ(item.descriptor->type, DescriptorType::kPartition);
    EXPECT_EQ(item.descriptor->ntRelativeSectors, e.first);
    EXPECT_EQ(item.descriptor->numSectors, e.size);
    EXPECT_EQ(item.descriptor->table, e.table);
    EXPECT_EQ(item.descriptor->letterIndex, static_cast<std::int32_t>(k));
  }
  const TreeItem &second = items.back();
  EXPECT_EQ(second.text, "FAT16 Disk 1 on Hard Disk 2");
  ASSERT_TRUE(second.descriptor.has_value());
  EXPECT_EQ(second.descriptor->letterIndex, static_cast<std::int32_t>(c.expected.size()));
  EXPECT_EQ(second.descriptor->table, PartitionTable::kMbr);
}

INSTANTIATE_TEST_SUITE_P(Damage, GptEnumerationTest, ::testing::ValuesIn(kDamageCases),
                         [](const auto &info) { return std::string(info.param.name); });

// Information lines and the volume check of GPT partitions.
TEST_F(GptEnumerationTest, DescribesGptPartitionsAndFindsTheOneWithoutFileSystem) {
  ASSERT_TRUE(made_) << "the image tools could not build the fixtures";
  PhysicalDrives drives({Pristine()});
  const EnumerationResult result = EnumerateDrives(drives);
  const TreeItem *ext4 = result.tree.FindByText("ext4 Disk 2 on Hard Disk 1");
  const TreeItem *none = result.tree.FindByText("Unknown Disk 3 on Hard Disk 1");
  ASSERT_TRUE(ext4 != nullptr && none != nullptr);

  const DriveInformation info = DescribeDrive(*ext4->descriptor, 1);
  EXPECT_EQ(info.lines, (std::vector<std::string>{"Capacity : 4 MB ", "Drive 128", "Sectors 8192",
                                                  "Relative Sector 10240"}));
  EXPECT_EQ(info.rangeStart, "10240");
  EXPECT_EQ(info.rangeEnd, "8192");
  EXPECT_FALSE(PartitionLooksDamaged(drives, *ext4->descriptor));
  EXPECT_TRUE(PartitionLooksDamaged(drives, *none->descriptor));
}

// A sparse disk of just over 2 TiB whose FAT16 partition starts past sector
// 2^32: start, size, name and volume check are exact, nothing wraps.
TEST(GptFarPartitionTest, PartitionPastTwoToThe32SectorsIsDescribedExactly) {
  ScratchDir dir;
  const std::string image = dir.File("far.img");
  ASSERT_TRUE(testing::RunQuietly("bash '" + kGptImageScript + "' --far '" + image + "'"))
      << "make-gpt-image.sh --far failed (does the file system take sparse files over 2 TiB?)";
  PhysicalDrives drives({image});

  const EnumerationResult result = EnumerateDrives(drives);

  ASSERT_FALSE(result.failure.has_value());
  const TreeItem *disk = result.tree.FindByText("Hard Disk 1");
  const TreeItem *far = result.tree.FindByText("FAT16 Disk 1 on Hard Disk 1");
  ASSERT_TRUE(disk != nullptr && far != nullptr);
  EXPECT_EQ(disk->descriptor->numSectors, 4294983680u);
  EXPECT_EQ(far->descriptor->ntRelativeSectors, 4294969344u);
  EXPECT_EQ(far->descriptor->numSectors, 8192u);
  EXPECT_FALSE(PartitionLooksDamaged(drives, *far->descriptor));
  const DriveInformation info = DescribeDrive(*far->descriptor, 1);
  EXPECT_EQ(info.lines.back(), "Relative Sector 4294969344");
  EXPECT_EQ(info.rangeStart, "4294969344");
  EXPECT_EQ(DescribeDrive(*disk->descriptor, 1).lines.front(), "Capacity : 2105384 MB ");
}

}  // namespace
}  // namespace orlamo
