/*
 * Checks MachineDiskPaths against made-up /sys/block trees in a scratch folder, and DrivePaths
 * against given path lists. The machine cases expect names sorted, ram and zram disks dropped even
 * with a device link, and loop devices kept only with a non-empty backing_file. Other entries are
 * kept only with a device link, and at most ten paths are listed. Given paths keep their order and
 * are cut to the first ten.
 */
#include "platform/drive_list.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/tests/scratch_dir.h"

namespace orlamo {
namespace {

namespace fs = std::filesystem;
using testing::ScratchDir;

// One entry of a made-up /sys/block.
struct SysEntry {
  std::string name;
  bool device = false;          // has a "device" link, as whole disks with hardware do
  const char *backing = nullptr;  // loop/backing_file content; null: no loop folder
};

// Builds the entries under `root`; the "device" entry is a symlink, as in sysfs.
bool MakeSysBlock(const std::string &root, const std::vector<SysEntry> &entries) {
  std::error_code ec;
  fs::create_directories(root, ec);
  for (const auto &e : entries) {
    const fs::path dir = fs::path(root) / e.name;
    fs::create_directories(dir, ec);
    // The link is relative to the entry's folder, so it resolves to sys/devices/pci0000:00/<name>,
    // the folder the next line creates.
    if (e.device) fs::create_directory_symlink("../../devices/pci0000:00/" + e.name, dir / "device", ec);
    if (e.device) fs::create_directories(fs::path(root) / "../devices/pci0000:00" / e.name, ec);
    if (e.backing != nullptr) {
      fs::create_directories(dir / "loop", ec);
      std::ofstream(dir / "loop" / "backing_file") << e.backing;
    }
    if (ec) return false;
  }
  return true;
}

struct MachineCase {
  const char *name;
  std::vector<SysEntry> entries;
  std::vector<std::string> expected;
};

// Names the case in gtest output instead of dumping its bytes.
void PrintTo(const MachineCase &c, std::ostream *os) { *os << c.name; }

std::vector<SysEntry> ManyDisks(int count) {
  std::vector<SysEntry> entries;
  // Names run sda, sdb and on, each with a device link.
  for (int i = 0; i < count; ++i) entries.push_back({std::string("sd") + static_cast<char>('a' + i), true});
  return entries;
}

// Loop entries need no device link. loop1 has an empty backing_file and loop2 no loop folder, so
// both are left out, and loop0 sorts before loop10.
const MachineCase kMachineCases[] = {
    {"DisksSortedByName",
     {{"sdb", true}, {"nvme0n1", true}, {"sda", true}, {"vda", true}},
     {"/dev/nvme0n1", "/dev/sda", "/dev/sdb", "/dev/vda"}},
    {"RamDisksLeftOutEvenWithADevice", {{"ram0", true}, {"zram0", true}, {"sda", true}}, {"/dev/sda"}},
    {"OnlyBoundLoopDevices",
     {{"loop0", false, "/srv/disk.img\n"}, {"loop1", false, ""}, {"loop2", false, nullptr}, {"loop10", false, "/x.img"}},
     {"/dev/loop0", "/dev/loop10"}},
    {"EntriesWithoutHardwareLeftOut", {{"dm-0", false}, {"md0", false}, {"sdc", true}}, {"/dev/sdc"}},
    {"AtMostTenDisksTheFirstByName",
     ManyDisks(12),
     {"/dev/sda", "/dev/sdb", "/dev/sdc", "/dev/sdd", "/dev/sde", "/dev/sdf", "/dev/sdg", "/dev/sdh", "/dev/sdi",
      "/dev/sdj"}},
    {"EmptyFolder", {}, {}},
};

class MachineDiskPathsTest : public ::testing::TestWithParam<MachineCase> {};

TEST_P(MachineDiskPathsTest, ListsWholeDisksWithABackingDevice) {
  ScratchDir dir;
  ASSERT_TRUE(dir.Ok());
  const std::string root = dir.File("sys/block");
  // A failed build of the tree stops the case before the lookup.
  ASSERT_TRUE(MakeSysBlock(root, GetParam().entries));
  EXPECT_EQ(MachineDiskPaths(root), GetParam().expected);
}

// Each case's name becomes its test name, so names must be valid identifiers.
INSTANTIATE_TEST_SUITE_P(SysBlock, MachineDiskPathsTest, ::testing::ValuesIn(kMachineCases),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(MachineDiskPathsTest, MissingFolderGivesNoDisks) {
  ScratchDir dir;
  ASSERT_TRUE(dir.Ok());
  // A folder that does not exist gives an empty list.
  EXPECT_TRUE(MachineDiskPaths(dir.File("no-such-folder")).empty());
}

struct GivenCase {
  const char *name;
  std::vector<std::string> given;
  std::vector<std::string> expected;
};

void PrintTo(const GivenCase &c, std::ostream *os) { *os << c.name; }

// Images(0, 11) gives disk0.img to disk10.img, so disk10.img is the one dropped.
std::vector<std::string> Images(int first, int count) {
  std::vector<std::string> paths;
  for (int i = first; i < first + count; ++i) paths.push_back("/images/disk" + std::to_string(i) + ".img");
  return paths;
}

const GivenCase kGivenCases[] = {
    {"KeptInTheGivenOrder",
     {"/images/z.img", "/dev/sdb", "/images/a.img"},
     {"/images/z.img", "/dev/sdb", "/images/a.img"}},
    {"OnePath", {"/dev/loop3"}, {"/dev/loop3"}},
    {"TenPathsAllKept", Images(0, 10), Images(0, 10)},
    {"ElevenPathsTheLastDropped", Images(0, 11), Images(0, 10)},
    {"FifteenPathsTheFirstTenKept", Images(0, 15), Images(0, 10)},
};

class DrivePathsTest : public ::testing::TestWithParam<GivenCase> {};

TEST_P(DrivePathsTest, GivenPathsAreTheDrives) { EXPECT_EQ(DrivePaths(GetParam().given), GetParam().expected); }

INSTANTIATE_TEST_SUITE_P(Given, DrivePathsTest, ::testing::ValuesIn(kGivenCases),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(DrivePathsTest, NoPathsMeansTheMachinesDisks) {
  // Compares with whatever the machine running the test has under /sys/block.
  EXPECT_EQ(DrivePaths({}), MachineDiskPaths("/sys/block"));
}

}  // namespace
}  // namespace orlamo
