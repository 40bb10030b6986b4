/*
 * Checks how PhysicalDrives puts a list of paths onto drive numbers from 0x80 upward. A
 * parameterised table of path lists feeds OpenDrivesUntilFailure, and the test compares how many
 * drives it opened, the errno of its last attempt and which numbers from 0 to 0x8B hold a device.
 * A second test opens single slot numbers by hand.
 */
#include "dravik/disk/physical_drives.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <string>
#include <vector>

#include "tests/support/fake_disk.h"

namespace orlamo {
namespace {

using testing::FakeDisk;
using testing::FakeOpener;

struct OpenCase {
  const char *name;
  std::vector<std::string> paths;  // "fake<n>" opens, anything else fails
  int expectOpened;                // drives 0 .. expectOpened-1 have a device
  int expectLastError;  // 0 when the last attempt was refused by the ten-drive cap, not by an open
};

// gtest prints a parameter through this overload, so a failure names the case instead of dumping
// its bytes.
void PrintTo(const OpenCase &c, std::ostream *os) { *os << c.name; }

std::vector<std::string> FakePaths(int count) {
  std::vector<std::string> paths;
  for (int n = 0; n < count; ++n) paths.push_back("fake" + std::to_string(n));
  return paths;
}

// NoPaths and FirstFails stop on an open that fails with ENOENT. TenDisks and
// TwelveDisksOnlyTenOpened end with errno 0, because their last attempt, the eleventh drive, is
// refused by the cap before any open is made.
const OpenCase kOpenCases[] = {
    {"NoPaths", {}, 0, ENOENT},
    {"TwoDisks", FakePaths(2), 2, ENOENT},
    {"StopsAtTheFirstFailure", {"fake0", "missing", "fake1"}, 1, ENOENT},
    {"FirstFails", {"missing", "fake0"}, 0, ENOENT},
    {"TenDisks", FakePaths(10), 10, 0},
    {"TwelveDisksOnlyTenOpened", FakePaths(12), 10, 0},
};

class PhysicalDrivesTest : public ::testing::TestWithParam<OpenCase> {};

TEST_P(PhysicalDrivesTest, OpensDrivesUntilTheFirstFailure) {
  const OpenCase &c = GetParam();
  std::vector<std::shared_ptr<FakeDisk>> disks;
  for (int n = 0; n < 12; ++n) disks.push_back(FakeDisk::OfSectors(1));
  PhysicalDrives drives(c.paths, FakeOpener(disks));

  EXPECT_EQ(OpenDrivesUntilFailure(drives), c.expectOpened);
  EXPECT_EQ(drives.LastOpenError(), c.expectLastError);
  for (int n = 0; n < 12; ++n) {
    const auto drive = static_cast<std::uint16_t>(0x80 + n);
    EXPECT_EQ(drives.Device(drive) != nullptr, n < c.expectOpened) << "drive " << drive;
  }
  // Numbers below 0x80 never name a drive.
  for (int slot = 0; slot < 0x80; ++slot) EXPECT_EQ(drives.Device(static_cast<std::uint16_t>(slot)), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Paths, PhysicalDrivesTest, ::testing::ValuesIn(kOpenCases),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(PhysicalDrivesOpenTest, FailedOpenEmptiesTheSlotAndDriveNumbersOutOfRangeFail) {
  auto disk = FakeDisk::OfSectors(1);
  PhysicalDrives drives({"fake0", "missing"}, FakeOpener({disk}));
  ASSERT_TRUE(drives.OpenPhysicalDrive(0));
  EXPECT_EQ(drives.Device(0x80)->Path(), "fake");
  EXPECT_FALSE(drives.OpenPhysicalDrive(1));
  EXPECT_EQ(drives.Device(0x81), nullptr);
  EXPECT_EQ(drives.LastOpenError(), ENOENT);
  // Slot numbers run from 0 to 9, so -1 and 10 are refused without touching the table.
  EXPECT_FALSE(drives.OpenPhysicalDrive(-1));
  EXPECT_FALSE(drives.OpenPhysicalDrive(10));
  EXPECT_NE(drives.Device(0x80), nullptr) << "a refused number must not touch another slot";
}

}  // namespace
}  // namespace orlamo
