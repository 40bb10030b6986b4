/*
 * Builds one 8 MiB image per suite with mkfs.vfat and checks which byte ranges QueryVolume and
 * IdentifyVolume report as holding a file system. SetUpTestSuite makes the image once and records
 * in made_ whether all three steps worked. Every test asserts made_ first, so a host without
 * mkfs.vfat fails with a message instead of probing a broken image. The parameterised rows pair an
 * offset and size with the expected status, and a separate test covers a drive path that does not
 * exist.
 */
#include "platform/volume_query.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "platform/tests/scratch_dir.h"

namespace orlamo {
namespace {

using testing::ScratchDir;

constexpr std::uint64_t kSector = 512;
// The image: 8 MiB; a FAT of 1 MiB written at sector 2048, random bytes
// from sector 6144 to 8191, zeros everywhere else.
constexpr std::uint64_t kImageBytes = 8 << 20;
// mkfs.vfat's --offset counts sectors, so the FAT begins at byte 2048 * 512 = 1 MiB.
constexpr std::uint64_t kFatSector = 2048;
// Handed to mkfs.vfat in KiB: (1 << 20) / 1024 = 1024.
constexpr std::uint64_t kFatBytes = 1 << 20;
// Byte offset 6144 * 512 = 3 MiB; its 2048 sectors end at 4 MiB, clear of the FAT (1 to 2 MiB) and
// inside the image.
constexpr std::uint64_t kGarbageSector = 6144;
constexpr std::uint64_t kGarbageBytes = 2048 * kSector;

struct QueryCase {
  const char *name;
  std::uint64_t offset;
  std::uint64_t size;
  VolumeStatus expected;
};

// Lets gtest name a failing row by its name instead of dumping its bytes.
void PrintTo(const QueryCase &c, std::ostream *os) { *os << c.name; }

const QueryCase kQueryCases[] = {
    {"FatAtTheStartOfTheRange", kFatSector * kSector, kFatBytes, VolumeStatus::kFound},
    {"FatRangeLongerThanTheFat", kFatSector * kSector, 4 * kFatBytes, VolumeStatus::kFound},
    {"ZerosBeforeTheFat", 0, kFatSector * kSector, VolumeStatus::kNone},
    {"RangeStartingOneSectorIntoTheFat", (kFatSector + 1) * kSector, kFatBytes, VolumeStatus::kNone},
    {"RandomBytes", kGarbageSector * kSector, kGarbageBytes, VolumeStatus::kNone},
    {"EmptyRangeOverTheFat", kFatSector * kSector, 0, VolumeStatus::kNone},
};

class VolumeQueryTest : public ::testing::TestWithParam<QueryCase> {
 protected:
  static void SetUpTestSuite() {
    dir_ = new ScratchDir();
    image_ = dir_->File("volumes.img");
    // A fixed seed gives the same garbage on every run, so the RandomBytes row is repeatable.
    std::mt19937 random(20240611);
    std::vector<std::uint8_t> garbage(kGarbageBytes);
    for (auto &b : garbage) b = static_cast<std::uint8_t>(random());
    // The image must exist at full size before mkfs.vfat writes into it at the offset; the &&
    // chain skips the later steps once one fails.
    made_ = testing::MakeEmptyImage(image_, kImageBytes) &&
            testing::RunQuietly("mkfs.vfat --offset " + std::to_string(kFatSector) + " '" + image_ + "' " +
                                std::to_string(kFatBytes / 1024)) &&
            testing::WriteAt(image_, kGarbageSector * kSector, garbage);
  }
  // Deletes the folder made in SetUpTestSuite and clears dir_, so a later setup of the suite
  // starts from nullptr.
  static void TearDownTestSuite() {
    delete dir_;
    dir_ = nullptr;
  }

  static ScratchDir *dir_;
  static std::string image_;
  static bool made_;
};

ScratchDir *VolumeQueryTest::dir_ = nullptr;
std::string VolumeQueryTest::image_;
bool VolumeQueryTest::made_ = false;

TEST_P(VolumeQueryTest, FindsAFileSystemOnlyWhereOneStarts) {
  ASSERT_TRUE(made_) << "mkfs.vfat could not build the image";
  EXPECT_EQ(QueryVolume(image_, GetParam().offset, GetParam().size), GetParam().expected);
}

TEST_F(VolumeQueryTest, NamesTheFileSystemAndItsFatWidth) {
  ASSERT_TRUE(made_) << "mkfs.vfat could not build the image";
  const VolumeIdentity fat = IdentifyVolume(image_, kFatSector * kSector, kFatBytes);
  EXPECT_EQ(fat.status, VolumeStatus::kFound);
  EXPECT_EQ(fat.type, "vfat");
  EXPECT_EQ(fat.version, "FAT12");  // mkfs.vfat's choice for 1 MiB
  const VolumeIdentity zeros = IdentifyVolume(image_, 0, kFatSector * kSector);
  EXPECT_EQ(zeros.status, VolumeStatus::kNone);
  EXPECT_EQ(zeros.type, "");
}

// Each row's name becomes the test's suffix, e.g.
// Ranges/VolumeQueryTest.FindsAFileSystemOnlyWhereOneStarts/ZerosBeforeTheFat.
INSTANTIATE_TEST_SUITE_P(Ranges, VolumeQueryTest, ::testing::ValuesIn(kQueryCases),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(VolumeQueryMissingTest, MissingDriveIsUnreadable) {
  ScratchDir dir;
  ASSERT_TRUE(dir.Ok());
  // The open fails, and IdentifyVolume returns a default VolumeIdentity whose status is
  // kUnreadable.
  EXPECT_EQ(QueryVolume(dir.File("absent.img"), 0, 1 << 20), VolumeStatus::kUnreadable);
}

}  // namespace
}  // namespace orlamo
