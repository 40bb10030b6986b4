/*
 * Checks that OpenRegularBeneath opens a name below a held folder only when every part of the path
 * is a real folder and the last part is a regular file. It refuses links, FIFOs, folders, climbing
 * out, absolute paths, empty parts and missing names. One table drives a single loop. Each row
 * says whether a file comes back, whether the refusal is about what kind of thing was found, and,
 * when non-zero, the errno expected.
 */
#include "platform/read_only_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>
#include <filesystem>
#include <fstream>

#include "tests/support/temp_dir.h"

namespace orlamo::testing {
namespace {

// Reads the whole file from offset 0 in one call; a short read fails the test through EXPECT_EQ
// instead of being retried.
std::string ReadAll(const ReadOnlyFile &file) {
  std::string bytes(file.Size(), '\0');
  EXPECT_EQ(file.ReadAt(0, bytes.data(), bytes.size()), static_cast<long long>(bytes.size()));
  return bytes;
}

// Whatever a user who can write the folder put at a name, only a regular
// file below the folder is read, and nothing waits.
TEST(OpenRegularBeneath, ReadsOnlyRegularFilesBelowTheFolderWithoutFollowingLinks) {
  TempDir dest;
  TempDir elsewhere;
  std::filesystem::create_directories(dest.File("text/g0000"));
  std::ofstream(dest.File("text/g0000/run.txt")) << "a run";
  std::ofstream(elsewhere.File("secret")) << "not yours";
  // This link leads outside dest, so reaching secret through it must be refused as notRegular even
  // though secret is a regular file.
  std::filesystem::create_directory_symlink(elsewhere.Path(), dest.File("text/linked"));
  std::filesystem::create_symlink(elsewhere.File("secret"), dest.File("text/g0000/link.txt"));
  ::mkfifo(dest.File("index.tsv").c_str(), 0600);
  const struct {
    const char *name;
    const char *relative;
    bool opens;
    bool notRegular;
    int error;
  } cases[] = {
      {"regular file", "text/g0000/run.txt", true, false, 0},
      {"FIFO", "index.tsv", false, true, 0},
      {"folder", "text/g0000", false, true, 0},
      {"link to a file", "text/g0000/link.txt", false, true, ELOOP},
      {"through a linked folder", "text/linked/secret", false, true, 0},
      {"up and out", "text/../../secret", false, false, EINVAL},
      {"absolute", "/etc/passwd", false, false, EINVAL},
      {"empty part", "text//g0000/run.txt", false, false, EINVAL},
      {"missing", "text/g0001/run.txt", false, false, ENOENT},
      {"device", "../../../dev/zero", false, false, EINVAL},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    const ReadOpening opened = OpenRegularBeneath(dest.Folder(), c.relative);
    EXPECT_EQ(opened.file != nullptr, c.opens);
    EXPECT_EQ(opened.notRegular, c.notRegular);
    // An error of 0 in the table means the errno is not checked, not that it must be 0.
    if (c.error != 0) {
      EXPECT_EQ(opened.error, c.error);
    }
    if (opened.file) {
      EXPECT_EQ(ReadAll(*opened.file), "a run");
    }
  }
}

}  // namespace
}  // namespace orlamo::testing
