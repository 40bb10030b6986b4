// dravik-recover on GPT disks: the partitions in the list and a range pass
// over one of them, near the front and past sector 2^32.

#include <gtest/gtest.h>

#include <cstdlib>

#include "cli/tests/program_run.h"

namespace orlamo::testing {
namespace {

// Both paths come from build macros. The Relative Sector figures below show that the script with
// --far makes an image whose partitions start past sector 2^32.
const std::string kProgram = DRAVIK_RECOVER_PATH;
const std::string kGptImageScript = GPT_IMAGE_SCRIPT;

class DravikRecoverGptTest : public ::testing::Test {
 protected:
  // Builds both images once for the whole suite, not once per test. The && stops at the first
  // failing script run and leaves made_ false. Each test asserts made_ first, so a failed build
  // shows as one clear failure rather than errors about missing images.
  static void SetUpTestSuite() {
    images_ = new TempDir;
    const std::string make = "bash " + kGptImageScript + " ";
    made_ = std::system((make + NearImage()).c_str()) == 0 && std::system((make + "--far " + FarImage()).c_str()) == 0;
  }
  static void TearDownTestSuite() {
    delete images_;
    images_ = nullptr;
  }
  static std::string NearImage() { return images_->File("near.img"); }
  static std::string FarImage() { return images_->File("far.img"); }

  // Puts the program path in front as argv[0], then runs it with stdout and stderr captured under
  // this test's scratch folder and returns the exit status and both outputs.
  ProgramResult Run(std::vector<std::string> args) {
    args.insert(args.begin(), kProgram);
    return RunProgram(args, scratch);
  }

  // Shared by every test of the suite. It is created in SetUpTestSuite and deleted in
  // TearDownTestSuite, so NearImage and FarImage are only valid in between.
  static TempDir *images_;
  static bool made_;
  TempDir scratch;
  TempDir dest;
};

TempDir *DravikRecoverGptTest::images_ = nullptr;
bool DravikRecoverGptTest::made_ = false;

TEST_F(DravikRecoverGptTest, ListShowsThePartitionsByFileSystemWithTheirSectors) {
  ASSERT_TRUE(made_) << "make-gpt-image.sh failed";
  const ProgramResult result = Run({"list", NearImage(), FarImage()});
  EXPECT_EQ(result.status, 0) << result.err;
  // Each piece ends with the start of the next entry, so the order is checked as well. At 512
  // bytes a sector, 8192 sectors is 4 MB and 2048 is 1 MB. The near partitions lie back to back:
  // 2048, then 2048+8192=10240, then 10240+8192=18432. On the far image the first one starts at
  // 4294969344, which is 2^32+2048. Drive numbers follow the order of the images on the command
  // line: 128, then 129.
  const char *expected[] = {
      "  FAT16 Disk 1 on Hard Disk 1\n      Capacity : 4 MB \n      Drive 128\n      Sectors 8192\n"
      "      Relative Sector 2048\n  ext4",
      "  ext4 Disk 2 on Hard Disk 1\n      Capacity : 4 MB \n      Drive 128\n      Sectors 8192\n"
      "      Relative Sector 10240\n  Unknown",
      "  Unknown Disk 3 on Hard Disk 1\n      Capacity : 1 MB \n      Drive 128\n      Sectors 2048\n"
      "      Relative Sector 18432\n      Tekvora OrlamoRecovery: Partition information damaged!!!",
      "  FAT16 Disk 1 on Hard Disk 2\n      Capacity : 4 MB \n      Drive 129\n      Sectors 8192\n"
      "      Relative Sector 4294969344\n  ext4 Disk 2 on Hard Disk 2\n",
      "  Hard Disk 2\n      Capacity : 2105384 MB \n      Drive 129\n      Sectors 4294983680\n",
  };
  // Uses find rather than a full compare, so other lines of the listing may differ. On failure the
  // message prints both the missing piece and the whole output.
  for (const char *text : expected) EXPECT_NE(result.out.find(text), std::string::npos) << text << "\n" << result.out;
  // The protective entry is never listed as a partition of its own.
  EXPECT_EQ(result.out.find("Unknown Disk 4"), std::string::npos) << result.out;
}

TEST_F(DravikRecoverGptTest, RangePassOverAGptPartitionRecoversItsText) {
  ASSERT_TRUE(made_) << "make-gpt-image.sh failed";
  struct Case {
    const char *item;
    std::vector<std::string> drives;
  };
  // The item names a disk by its place in the drive list. The far partition can only be Hard Disk
  // 2 when the near image comes before it.
  const Case cases[] = {
      {"FAT16 Disk 1 on Hard Disk 1", {NearImage()}},
      {"FAT16 Disk 1 on Hard Disk 2", {NearImage(), FarImage()}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.item);
    TempDir out;
    std::vector<std::string> args = {"range", "--item", c.item, "--dest", out.Path(), "--yes"};
    args.insert(args.end(), c.drives.begin(), c.drives.end());
    const ProgramResult result = Run(args);
    EXPECT_EQ(result.status, 0) << result.err;
    // rfind from position 0 is a prefix test: the last line must begin with the completion
    // message.
    EXPECT_EQ(LastLine(result.out).rfind("Process completed. ", 0), 0u) << result.out;
    // The expected text spans a CRLF line break, so both lines must come back in order and next to
    // each other.
    const std::string text = ReadFileBytes(out.File("recoveredtxt.txt"));
    EXPECT_NE(text.find("Harvest ledger of the upper terraces.\r\nThe grain store is full this year"),
              std::string::npos)
        << text;
  }
}

}  // namespace
}  // namespace orlamo::testing
