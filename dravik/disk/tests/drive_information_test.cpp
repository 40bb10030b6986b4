/*
 * Checks three parts of drive information. CapacityUnits turns a sector count into units of 2040
 * sectors. DescribeDrive turns a descriptor into four localized lines plus a default sector range.
 * PartitionLooksDamaged probes a partition on a real image for a file system starting at its first
 * sector. The first two are pure and table driven, while the last builds an 8 MiB image with
 * mkfs.vfat for its test.
 */
#include "dravik/disk/drive_information.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "platform/tests/scratch_dir.h"

namespace orlamo {
namespace {

using testing::ScratchDir;

struct CapacityCase {
  std::uint64_t numSectors;
  std::uint64_t units;
};

TEST(CapacityUnitsTest, SizeInUnitsOf2040SectorsWithoutOverflow) {
  // Units are numSectors / 2040 rounded down, e.g. 78165360 gives 38316 and 2039 gives 0. The rows
  // near 2^32 / 5 and past 2^32 would show any 32-bit wrap inside the computation as a smaller
  // result.
  const CapacityCase cases[] = {
      {0, 0},
      {2039, 0},
      {2040, 1},
      {78165360, 38316},
      {858993459, 421075},    // the largest count whose x5 fits 32 bits
      {858993460, 421075},    // the first that does not
      {1000000000, 490196},
      {0xFFFFFFFF, 2105376},
      {4294983680, 2105384},  // a GPT disk past 2^32 sectors
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.numSectors);
    EXPECT_EQ(CapacityUnits(c.numSectors), c.units);
  }
}

// language picks the wording: 1 English, 2 French, 3 German, 4 Italian, 5 Spanish, 6 Romanian, any
// other English. rangeStart is the relative sector and rangeEnd the sector count, both as decimal
// text.
struct DescribeCase {
  const char *name;
  int language;
  DriveDescriptor record;
  std::vector<std::string> lines;
  std::string rangeStart;
  std::string rangeEnd;
};

void PrintTo(const DescribeCase &c, std::ostream *os) { *os << c.name; }

// A whole disk on drive 0x80 with the descriptor's default type, so its relative sector reads 0.
DriveDescriptor Disk(std::uint32_t numSectors) {
  DriveDescriptor d;
  d.drive = 0x80;
  d.sector = 1;
  d.numSectors = numSectors;
  return d;
}

// letterIndex 2 is arbitrary here; none of the expected lines shows it.
DriveDescriptor Partition(std::uint16_t drive, std::uint32_t first, std::uint32_t numSectors) {
  DriveDescriptor d;
  d.drive = drive;
  d.type = DescriptorType::kPartition;
  d.numSectors = numSectors;
  d.ntRelativeSectors = first;
  d.letterIndex = 2;
  return d;
}

// Drive numbers print in decimal, 0x80 as 128 and 0x81 as 129, and the capacity line keeps a
// trailing space.
const DescribeCase kDescribeCases[] = {
    {"EnglishDisk", 1, Disk(78165360),
     {"Capacity : 38316 MB ", "Drive 128", "Sectors 78165360", "Relative Sector 0"}, "0", "78165360"},
    {"FrenchDisk", 2, Disk(78165360),
     {"Capacité : 38316 MB ", "Drive 128", "Secteurs 78165360", "Secteur relatif 0"}, "0", "78165360"},
    {"GermanDisk", 3, Disk(78165360),
     {"Kapazität : 38316 MB ", "Drive 128", "Sektoren 78165360", "Relativer Sektor 0"}, "0", "78165360"},
    {"ItalianDisk", 4, Disk(78165360),
     {"Capienza : 38316 MB ", "Drive 128", "Settori 78165360", "Settore relativo 0"}, "0", "78165360"},
    {"SpanishDisk", 5, Disk(78165360),
     {"Capacidad : 38316 MB ", "Drive 128", "Sectores 78165360", "Sector relativo 0"}, "0", "78165360"},
    {"RomanianDisk", 6, Disk(78165360),
     {"Capacitate : 38316 MB ", "Drive 128", "Sectoare 78165360", "Sector relativ 0"}, "0", "78165360"},
    {"EnglishPartition", 1, Partition(0x81, 63, 1000000000),
     {"Capacity : 490196 MB ", "Drive 129", "Sectors 1000000000", "Relative Sector 63"}, "63", "1000000000"},
    {"FrenchPartition", 2, Partition(0x81, 63, 1000000000),
     {"Capacité : 490196 MB ", "Drive 129", "Secteurs 1000000000", "Secteur relatif 63"}, "63", "1000000000"},
    {"GermanPartition", 3, Partition(0x81, 63, 1000000000),
     {"Kapazität : 490196 MB ", "Drive 129", "Sektoren 1000000000", "Relativer Sektor 63"}, "63", "1000000000"},
    {"ItalianPartition", 4, Partition(0x81, 63, 1000000000),
     {"Capienza : 490196 MB ", "Drive 129", "Settori 1000000000", "Settore relativo 63"}, "63", "1000000000"},
    {"SpanishPartition", 5, Partition(0x81, 63, 1000000000),
     {"Capacidad : 490196 MB ", "Drive 129", "Sectores 1000000000", "Sector relativo 63"}, "63", "1000000000"},
    {"RomanianPartition", 6, Partition(0x81, 63, 1000000000),
     {"Capacitate : 490196 MB ", "Drive 129", "Sectoare 1000000000", "Sector relativ 63"}, "63", "1000000000"},
    // Counts past 2^31 print as the unsigned numbers they are, never negative.
    {"CountsPastTwoToTheThirtyOne", 1, Partition(0x89, 0xFFFFFFFF, 0xFFFFFFFF),
     {"Capacity : 2105376 MB ", "Drive 137", "Sectors 4294967295", "Relative Sector 4294967295"}, "4294967295",
     "4294967295"},
    {"UnknownLanguageReadsAsEnglish", 9, Disk(2040),
     {"Capacity : 1 MB ", "Drive 128", "Sectors 2040", "Relative Sector 0"}, "0", "2040"},
};

class DescribeDriveTest : public ::testing::TestWithParam<DescribeCase> {};

TEST_P(DescribeDriveTest, FourLinesAndTheRangeDefaults) {
  const DescribeCase &c = GetParam();
  const DriveInformation info = DescribeDrive(c.record, c.language);
  EXPECT_EQ(info.lines, c.lines);
  EXPECT_EQ(info.rangeStart, c.rangeStart);
  EXPECT_EQ(info.rangeEnd, c.rangeEnd);
}

INSTANTIATE_TEST_SUITE_P(Languages, DescribeDriveTest, ::testing::ValuesIn(kDescribeCases),
                         [](const auto &info) { return std::string(info.param.name); });

// An image of 8 MiB: a FAT made by mkfs.vfat in sectors 2048 to 6143, random
// bytes in sectors 6144 to 8191, zeros before sector 2048.
class PartitionLooksDamagedTest : public ::testing::Test {
 protected:
  // The FAT occupies sectors 2048 to 6143 and the random bytes 6144 to 8191, the last sector of
  // the 8 MiB image.
  static constexpr std::uint32_t kFatFirst = 2048, kFatSectors = 4096;
  static constexpr std::uint32_t kGarbageFirst = 6144, kGarbageSectors = 2048;

  void SetUp() override {
    ASSERT_TRUE(dir_.Ok());
    image_ = dir_.File("disk.img");
    ASSERT_TRUE(testing::MakeEmptyImage(image_, 8 << 20));
    // mkfs.vfat counts its size in 1 KiB blocks, so kFatSectors / 2 = 2048 blocks make 4096
    // sectors, and --offset puts the file system at sector 2048.
    ASSERT_TRUE(testing::RunQuietly("mkfs.vfat --offset " + std::to_string(kFatFirst) + " '" + image_ + "' " +
                                    std::to_string(kFatSectors / 2)))
        << "mkfs.vfat failed";
    // A fixed seed gives the same bytes on every run, so the damaged verdict cannot vary between
    // runs.
    std::mt19937 random(7);
    std::vector<std::uint8_t> garbage(std::size_t{kGarbageSectors} * 512);
    for (auto &b : garbage) b = static_cast<std::uint8_t>(random());
    ASSERT_TRUE(testing::WriteAt(image_, std::uint64_t{kGarbageFirst} * 512, garbage));
  }

  ScratchDir dir_;
  std::string image_;
};

TEST_F(PartitionLooksDamagedTest, OnlyPartitionsWithoutARecognisedFileSystemLookDamaged) {
  // Only drive 0x80 has a path, the image; drive 0x81 has none.
  PhysicalDrives drives({image_});
  struct Case {
    const char *name;
    DriveDescriptor record;
    bool damaged;
  };
  // 6144 + 2048 = 8192 sectors, the whole image.
  DriveDescriptor wholeDisk = Disk(kGarbageFirst + kGarbageSectors);
  // A disk is never probed, although no file system starts at its sector 0.
  const Case cases[] = {
      {"PartitionHoldingTheFat", Partition(0x80, kFatFirst, kFatSectors), false},
      {"PartitionOfRandomBytes", Partition(0x80, kGarbageFirst, kGarbageSectors), true},
      {"PartitionOfZeros", Partition(0x80, 0, kFatFirst), true},
      {"PartitionStartingInsideTheFat", Partition(0x80, kFatFirst + 8, kFatSectors - 8), true},
      {"PartitionOnADriveWithoutAPath", Partition(0x81, kFatFirst, kFatSectors), true},
      {"WholeDisk", wholeDisk, false},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(PartitionLooksDamaged(drives, c.record), c.damaged);
  }
}

}  // namespace
}  // namespace orlamo
