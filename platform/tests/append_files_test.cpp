// Files a later pass adds to: opened for appending without losing what is
// in them, renamed without replacing, moved onto the end of another.

#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <fstream>

#include "platform/append_open.h"
#include "platform/file_copy.h"
#include "platform/private_file.h"
#include "tests/support/temp_dir.h"

namespace orlamo {
namespace {

using testing::ReadFileBytes;
using testing::TempDir;

unsigned ModeOf(const std::string &path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 ? (st.st_mode & 0777) : 0;
}

// An earlier pass's file keeps its bytes and becomes private; the size says
// where the new bytes begin. Anything but a regular file is refused, and
// nothing is written through a link.
TEST(AppendOpenTest, KeepsWhatIsThereAndRefusesWhatIsNoFile) {
  TempDir dir;
  const std::string earlier = dir.File("earlier.txt");
  std::ofstream(earlier) << "first pass\n";
  ASSERT_EQ(::chmod(earlier.c_str(), 0644), 0);
  PrivateFile file;
  ASSERT_TRUE(file.OpenToAppend(earlier));
  EXPECT_EQ(file.SizeAtOpen(), 11u);
  ASSERT_TRUE(file.Write("second pass\n"));
  ASSERT_TRUE(file.Close());
  EXPECT_EQ(ReadFileBytes(earlier), "first pass\nsecond pass\n");
  EXPECT_EQ(ModeOf(earlier), 0600u);

  // A new file is private whatever the umask lets through.
  const mode_t umask = ::umask(0);
  PrivateFile created;
  const bool opened = created.OpenToAppend(dir.File("new.txt"));
  ::umask(umask);
  ASSERT_TRUE(opened);
  EXPECT_EQ(created.SizeAtOpen(), 0u);
  EXPECT_EQ(ModeOf(dir.File("new.txt")), 0600u);

  ASSERT_EQ(::symlink(earlier.c_str(), dir.File("link").c_str()), 0);
  ASSERT_EQ(::mkfifo(dir.File("fifo").c_str(), 0600), 0);
  struct Case {
    const char *name;
    std::string path;
    int error;
  };
  const Case refused[] = {
      {"link", dir.File("link"), ELOOP},
      {"fifo without a reader", dir.File("fifo"), ENXIO},
      {"folder", dir.Path(), EISDIR},
      {"missing folder", dir.File("none/file"), ENOENT},
  };
  for (const Case &c : refused) {
    SCOPED_TRACE(c.name);
    const AppendOpen opened = OpenPrivateForAppend(c.path);
    EXPECT_EQ(opened.fd, -1);
    EXPECT_EQ(opened.error, c.error);
  }
  EXPECT_EQ(ReadFileBytes(earlier), "first pass\nsecond pass\n");
}

// A run's file takes its true name only where nothing has it; otherwise it
// moves onto the end of the file that has, and says where it begins there.
TEST(AppendOpenTest, RenameWithoutReplacingAndMoveToTheEnd) {
  TempDir dir;
  const std::string taken = dir.File("O0-cp1252.txt"), run = dir.File("O0-ascii.txt");
  std::ofstream(taken) << "earlier run\n";
  std::ofstream(run) << "later run\n";
  EXPECT_EQ(RenameWithoutReplacing(run, taken), EEXIST);
  EXPECT_EQ(ReadFileBytes(taken), "earlier run\n");

  const FileMoveResult moved = MoveToEndOf(run, taken);
  EXPECT_EQ(moved.error, 0);
  EXPECT_EQ(moved.offset, 12u);
  EXPECT_EQ(ReadFileBytes(taken), "earlier run\nlater run\n");
  EXPECT_FALSE(std::filesystem::exists(run));

  std::ofstream(run) << "a third\n";
  EXPECT_EQ(RenameWithoutReplacing(run, dir.File("O0-utf8.txt")), 0);
  EXPECT_EQ(ReadFileBytes(dir.File("O0-utf8.txt")), "a third\n");

  // A link where the moved bytes would go: refused, and both stay.
  ASSERT_EQ(::symlink(taken.c_str(), dir.File("link").c_str()), 0);
  const FileMoveResult refused = MoveToEndOf(dir.File("O0-utf8.txt"), dir.File("link"));
  EXPECT_EQ(refused.error, ELOOP);
  EXPECT_EQ(ReadFileBytes(dir.File("O0-utf8.txt")), "a third\n");
  EXPECT_EQ(ReadFileBytes(taken), "earlier run\nlater run\n");
}

}  // namespace
}  // namespace orlamo
