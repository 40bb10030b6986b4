#include "platform/folder_on_disk.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>

#include <filesystem>
#include <fstream>

#include "platform/tests/scratch_dir.h"

namespace orlamo {
namespace {

namespace fs = std::filesystem;
using testing::ScratchDir;

// A made-up /sys: two disks with partitions, a device-mapper volume on a
// partition of the first, a RAID over both, a volume on that RAID, a loop
// device, and a device-mapper entry that lists itself as its own slave.
class FakeSys {
 public:
  explicit FakeSys(const std::string &root) : root_(root) {
    Disk("pci/block/sda", {"sda1", "sda2"});
    Disk("pci/block/sdb", {"sdb1"});
    Disk("virtual/block/loop0", {});
    Layer("virtual/block/dm-0", {"../../../../pci/block/sda/sda2"});
    Layer("virtual/block/md0", {"../../../../pci/block/sda/sda1", "../../../../pci/block/sdb/sdb1"});
    Layer("virtual/block/dm-1", {"../../md0"});
    Layer("virtual/block/dm-9", {"../../dm-9"});
    Number("8:0", "pci/block/sda");
    Number("8:1", "pci/block/sda/sda1");
    Number("8:2", "pci/block/sda/sda2");
    Number("8:16", "pci/block/sdb");
    Number("8:17", "pci/block/sdb/sdb1");
    Number("7:0", "virtual/block/loop0");
    Number("253:0", "virtual/block/dm-0");
    Number("9:0", "virtual/block/md0");
    Number("253:1", "virtual/block/dm-1");
    Number("253:9", "virtual/block/dm-9");
  }
  std::string Disk(const std::string &name) const {
    return fs::canonical(root_ + "/devices/pci/block/" + name).string();
  }
  std::string Loop() const { return fs::canonical(root_ + "/devices/virtual/block/loop0").string(); }

 private:
  void Disk(const std::string &at, const std::vector<std::string> &partitions) {
    fs::create_directories(root_ + "/devices/" + at);
    for (const std::string &p : partitions) {
      fs::create_directories(root_ + "/devices/" + at + "/" + p);
      std::ofstream(root_ + "/devices/" + at + "/" + p + "/partition") << "1\n";
    }
  }
  void Layer(const std::string &at, const std::vector<std::string> &slaves) {
    const fs::path dir = root_ + "/devices/" + at + "/slaves";
    fs::create_directories(dir);
    for (const std::string &s : slaves) fs::create_directory_symlink(s, dir / fs::path(s).filename());
  }
  void Number(const std::string &number, const std::string &at) {
    fs::create_directories(root_ + "/dev/block");
    fs::create_directory_symlink("../../devices/" + at, root_ + "/dev/block/" + number);
  }
  std::string root_;
};

TEST(WholeDisksOf, PartitionsAndLayersLeadToTheirDisks) {
  ScratchDir dir;
  ASSERT_TRUE(dir.Ok());
  const FakeSys sys(dir.Path());
  const std::set<std::string> sda = {sys.Disk("sda")};
  const std::set<std::string> both = {sys.Disk("sda"), sys.Disk("sdb")};
  struct Case {
    const char *name;
    dev_t device;
    std::set<std::string> disks;
  };
  const Case cases[] = {
      {"whole disk", makedev(8, 0), sda},
      {"partition", makedev(8, 1), sda},
      {"partition of the second disk", makedev(8, 17), {sys.Disk("sdb")}},
      {"volume on a partition", makedev(253, 0), sda},
      {"RAID over both disks", makedev(9, 0), both},
      {"volume on the RAID", makedev(253, 1), both},
      {"loop device", makedev(7, 0), {sys.Loop()}},
      {"a layer that is its own slave", makedev(253, 9), {}},
      {"device sysfs does not know", makedev(0, 42), {}},
  };
  for (const Case &c : cases) EXPECT_EQ(WholeDisksOf(c.device, dir.Path()), c.disks) << c.name;
}

TEST(FolderIsOnDisk, ImagesAndUnknownDevicesAreNeverConcerned) {
  ScratchDir dir;
  ASSERT_TRUE(dir.Ok());
  const std::string image = dir.File("disk.img");
  std::ofstream(image) << std::string(4096, 'x');
  // The image lies in the very folder, yet writing there cannot touch what
  // is read from it through its own file.
  EXPECT_FALSE(FolderIsOnDisk(dir.Path(), image));
  EXPECT_FALSE(FolderIsOnDisk(dir.Path(), dir.File("absent")));
  EXPECT_FALSE(FolderIsOnDisk(dir.File("absent"), image));
}

// A loop device names the file it reads: a folder mounted from a disk
// image is on that image, and on the disks the image itself lies on.
TEST(WholeDisksOf, LoopDeviceLeadsToItsImage) {
  ScratchDir dir;
  ASSERT_TRUE(dir.Ok());
  const FakeSys sys(dir.Path());
  const std::string image = dir.File("disk.img");
  std::ofstream(image) << std::string(4096, 'x');
  const std::string deleted = dir.File("gone.img");
  const auto loop = [&](const std::string &name, const std::string &number, const std::string &backing) {
    fs::create_directories(dir.Path() + "/devices/virtual/block/" + name + "/loop");
    std::ofstream(dir.Path() + "/devices/virtual/block/" + name + "/loop/backing_file") << backing << "\n";
    fs::create_directory_symlink("../../devices/virtual/block/" + name, dir.Path() + "/dev/block/" + number);
    return fs::canonical(dir.Path() + "/devices/virtual/block/" + name).string();
  };
  const std::string loop1 = loop("loop1", "7:1", image);
  const std::string loop2 = loop("loop2", "7:2", deleted + " (deleted)");
  struct stat st {};
  ASSERT_EQ(::stat(image.c_str(), &st), 0);
  const std::set<std::string> disks = WholeDisksOf(makedev(7, 1), dir.Path(), true);
  EXPECT_EQ(disks.count(loop1), 1u);
  EXPECT_EQ(disks.count(ImageMark(st.st_dev, st.st_ino)), 1u);
  EXPECT_EQ(WholeDisksOf(makedev(7, 2), dir.Path(), true), std::set<std::string>{loop2});
  // Read, a loop device is only itself.
  EXPECT_EQ(WholeDisksOf(makedev(7, 1), dir.Path()), std::set<std::string>{loop1});
}

}  // namespace
}  // namespace orlamo
