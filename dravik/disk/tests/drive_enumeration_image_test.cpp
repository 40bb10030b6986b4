/*
 * Writes two MBR disk images with sfdisk in a scratch directory, opens them as drives 0x80 and
 * 0x81 and checks the tree EnumerateDrives builds from them. The expected tree is a root at index
 * 0, one "Hard Disk n" item per image, a "Logical Drives" root, then every partition in disk
 * order. On each disk the primaries come before the logicals of its extended chain. kDisks drives
 * the image building and kPartitions lists the partition items in the order the tree must hold
 * them.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "dravik/disk/drive_enumeration.h"
#include "platform/tests/scratch_dir.h"

namespace orlamo {
namespace {

using testing::ScratchDir;

struct ImagePartition {
  std::string text;
  std::uint32_t first;
  std::uint32_t size;
  std::int32_t letterIndex;
  // BIOS drive number: 0x80 for the first image, 0x81 for the second.
  std::uint16_t drive;
  // Starting CHS as sfdisk writes it for images: 255 heads, 63 sectors.
  std::uint16_t head, sector, cylinder;
};

struct ImageDisk {
  std::uint64_t bytes;
  std::string sfdiskScript;
  // For disk 1 this is 30720, three entries with the extended one at its full 26624; the logicals
  // inside it are not added again.
  std::uint32_t diskSize;  // sum of the four primary sizes
};

// Disk 1: two primaries, an extended partition with three logical
// partitions, each behind its own extended boot record. Disk 2: two
// primaries.
const ImageDisk kDisks[] = {
    {16 << 20,
     "label: dos\n"
     "start=2048, size=2048, type=7\n"
     "start=4096, size=2048, type=c\n"
     "start=6144, size=26624, type=5\n"
     "start=8192, size=1024, type=6\n"
     "start=12288, size=2048, type=83\n"
     "start=16384, size=1024, type=1\n",
     2048 + 2048 + 26624},
    {4 << 20,
     "label: dos\n"
     "start=2048, size=2048, type=e\n"
     "start=4096, size=4096, type=b\n",
     2048 + 4096},
};

// Starts are the absolute sectors given to sfdisk, logicals included, and letterIndex runs on
// across both disks. Type 83 reads as Unknown. CHS worked for sector 16384: 16384 / 63 = 260 rem
// 4, so sector 5, head 260 mod 255 = 5, cylinder 1.
const ImagePartition kPartitions[] = {
    {"NTFS Disk 1 on Hard Disk 1", 2048, 2048, 0, 0x80, 32, 33, 0},
    {"FAT32 Disk 2 on Hard Disk 1", 4096, 2048, 1, 0x80, 65, 2, 0},
    {"FAT16 Disk 3 on Hard Disk 1", 8192, 1024, 2, 0x80, 130, 3, 0},
    {"Unknown Disk 4 on Hard Disk 1", 12288, 2048, 3, 0x80, 195, 4, 0},
    {"FAT12 Disk 5 on Hard Disk 1", 16384, 1024, 4, 0x80, 5, 5, 1},
    {"FAT16 Disk 1 on Hard Disk 2", 2048, 2048, 5, 0x81, 32, 33, 0},
    {"FAT32 Disk 2 on Hard Disk 2", 4096, 4096, 6, 0x81, 65, 2, 0},
};

// The script goes to a file first because sfdisk reads it from standard input; each disk
// overwrites the same script file before its own run. --no-reread and --no-tell-kernel keep sfdisk
// from involving the kernel for a plain image file.
bool WriteImage(const std::string &path, const ImageDisk &disk, const std::string &scriptPath) {
  std::ofstream(scriptPath) << disk.sfdiskScript;
  return testing::MakeEmptyImage(path, disk.bytes) &&
         testing::RunQuietly("sfdisk --no-reread --no-tell-kernel '" + path + "' < '" + scriptPath + "'");
}

TEST(DriveEnumerationImageTest, ListsWhatSfdiskWroteIntoTwoImages) {
  ScratchDir dir;
  ASSERT_TRUE(dir.Ok());
  std::vector<std::string> paths;
  for (std::size_t n = 0; n < std::size(kDisks); ++n) {
    paths.push_back(dir.File("disk" + std::to_string(n) + ".img"));
    ASSERT_TRUE(WriteImage(paths.back(), kDisks[n], dir.File("script.txt"))) << "sfdisk failed on disk " << n;
  }
  PhysicalDrives drives(paths);

  const EnumerationResult result = EnumerateDrives(drives);

  EXPECT_FALSE(result.failure.has_value()) << *result.failure;
  ASSERT_EQ(result.diskCount, 2);
  const auto &items = result.tree.Items();
  // Two roots, one item per disk and one per partition; checked first so the loops below never
  // index past the end.
  ASSERT_EQ(items.size(), 2 + std::size(kDisks) + std::size(kPartitions));
  for (std::size_t n = 0; n < std::size(kDisks); ++n) {
    SCOPED_TRACE("disk " + std::to_string(n));
    const TreeItem &disk = items[1 + n];
    EXPECT_EQ(disk.text, "Hard Disk " + std::to_string(n + 1));
    ASSERT_TRUE(disk.descriptor.has_value());
    EXPECT_EQ(disk.descriptor->drive, 0x80 + n);
    EXPECT_EQ(disk.descriptor->numSectors, kDisks[n].diskSize);
    // Disks carry no drive letter, marked by letterIndex -1.
    EXPECT_EQ(disk.descriptor->letterIndex, -1);
  }
  const int logicalRoot = 1 + static_cast<int>(std::size(kDisks));
  EXPECT_EQ(items[logicalRoot].text, "Logical Drives");
  for (std::size_t k = 0; k < std::size(kPartitions); ++k) {
    const ImagePartition &p = kPartitions[k];
    SCOPED_TRACE(p.text);
    // Partition items follow the Logical Drives root directly, in kPartitions order.
    const TreeItem &item = items[static_cast<std::size_t>(logicalRoot) + 1 + k];
    EXPECT_EQ(item.text, p.text);
    EXPECT_EQ(item.parent, logicalRoot);
    ASSERT_TRUE(item.descriptor.has_value());
    const DriveDescriptor &d = *item.descriptor;
    EXPECT_EQ(d.drive, p.drive);
    EXPECT_EQ(d.type, DescriptorType::kPartition);
    // The absolute start is kept in ntRelativeSectors and relativeSectors stays 0, for logical
    // partitions too.
    EXPECT_EQ(d.ntRelativeSectors, p.first);
    EXPECT_EQ(d.relativeSectors, 0u);
    EXPECT_EQ(d.numSectors, p.size);
    EXPECT_EQ(d.letterIndex, p.letterIndex);
    EXPECT_EQ(d.head, p.head);
    EXPECT_EQ(d.sector, p.sector);
    EXPECT_EQ(d.cylinder, p.cylinder);
    EXPECT_EQ(d.bootable, 0u);
  }
}

}  // namespace
}  // namespace orlamo
