// The file services the installer and the uninstaller stand on: free space
// of a folder still to be made, scratch folders that must be ours alone,
// copies that never write through a link.

#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/file_copy.h"
#include "platform/free_space.h"
#include "platform/invoking_user.h"
#include "platform/private_folder.h"
#include "common/tests/test_files.h"
#include "tests/support/temp_dir.h"

namespace orlamo {
namespace {

using testing::ReadFileBytes;
using testing::TempDir;

// FreeBytesOf must answer for a path whose folders are not made yet, with about the figure of the
// folder that will hold them. It must give nothing when a plain file stands where a folder should
// be.
TEST(FreeSpaceTest, FolderStillToBeMadeIsMeasuredOnItsParent) {
  TempDir dir;
  const std::optional<std::uint64_t> parent = FreeBytesOf(dir.Path());
  ASSERT_TRUE(parent.has_value());
  const std::optional<std::uint64_t> deeper = FreeBytesOf(dir.File("not yet/made either/"));
  ASSERT_TRUE(deeper.has_value());
  // Same file system; other tests may write meanwhile, so allow a margin.
  EXPECT_LT(*parent > *deeper ? *parent - *deeper : *deeper - *parent, std::uint64_t{64} << 20);
  const std::string file = dir.File("plain");
  std::ofstream(file) << "x";
  EXPECT_FALSE(FreeBytesOf(file + "/below a file").has_value());
}

// Each case prepares its own path under one temp folder before the call. Only a missing path or a
// 0700 folder we own may be usable. The error must contain the case's reason, and the empty reason
// of a usable case matches any text, since find("") returns 0.
TEST(PrivateFolderTest, UsedOnlyWhenItIsOursAlone) {
  TempDir dir;
  struct Case {
    const char *name;
    std::function<void(const std::string &)> prepare;
    bool usable;
    const char *why;
  };
  const Case cases[] = {
      {"made-fresh", [](const std::string &) {}, true, ""},
      {"ours-already", [](const std::string &p) { ::mkdir(p.c_str(), 0700); }, true, ""},
      {"others-can-write", [](const std::string &p) { ::mkdir(p.c_str(), 0700); ::chmod(p.c_str(), 01777); }, false,
       "others can write"},
      {"a-link-to-our-folder",
       [&dir](const std::string &p) {
         ::mkdir(dir.File("real").c_str(), 0700);
         ::symlink(dir.File("real").c_str(), p.c_str());
       },
       false, "not a folder of its own"},
      {"a-file", [](const std::string &p) { std::ofstream(p) << "x"; }, false, "not a folder of its own"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = dir.File(c.name);
    c.prepare(path);
    const PrivateFolderResult result = MakePrivateFolder(path);
    EXPECT_EQ(result.ok, c.usable) << result.error;
    EXPECT_NE(result.error.find(c.why), std::string::npos) << result.error;
    if (c.usable) {
      struct stat info {};
      ASSERT_EQ(::stat(path.c_str(), &info), 0);
      // A usable folder must end at mode 0700, whether it was made by the call or already existed.
      EXPECT_EQ(info.st_mode & 0777, 0700u);
    }
  }
  // Only root can hand a folder to uid 65534, so the foreign-owner refusal is checked only when
  // running as root.
  if (::geteuid() == 0) {
    const std::string foreign = dir.File("foreign");
    ASSERT_EQ(::mkdir(foreign.c_str(), 0700), 0);
    ASSERT_EQ(::chown(foreign.c_str(), 65534, 65534), 0);
    EXPECT_NE(MakePrivateFolder(foreign).error.find("belongs to another user"), std::string::npos);
  }
}

// The copy keeps the permission bits but drops the set-id bits: 04755 arrives as 0755.
TEST(FileCopyTest, CopiesContentAndModeToANewNameOnly) {
  TempDir dir;
  const std::string from = dir.File("Dravik");
  std::ofstream(from) << "program bytes";
  ASSERT_EQ(::chmod(from.c_str(), 04755), 0);

  const FileCopyResult copy = CopyToNewFile(from, dir.File("copy"));
  ASSERT_TRUE(copy.ok) << copy.error;
  EXPECT_EQ(ReadFileBytes(dir.File("copy")), "program bytes");
  struct stat info {};
  ASSERT_EQ(::stat(dir.File("copy").c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 07777, 0755u) << "set-id bits are not copied";

  struct Case {
    const char *name;
    std::string from;
    std::string to;
    bool targetExisted;
  };
  const std::string victim = dir.File("victim");
  std::ofstream(victim) << "precious";
  ASSERT_EQ(::symlink(victim.c_str(), dir.File("link-to-victim").c_str()), 0);
  // targetExisted separates a destination that is already there, a link included, from a bad
  // source. Every refusal must leave the link's target unchanged and create none of new1 to new3.
  const Case refused[] = {
      {"target-exists", from, dir.File("copy"), true},
      {"target-is-a-link", from, dir.File("link-to-victim"), true},
      {"source-is-a-link", dir.File("link-to-victim"), dir.File("new1"), false},
      {"source-is-a-folder", dir.Path(), dir.File("new2"), false},
      {"source-missing", dir.File("none"), dir.File("new3"), false},
  };
  for (const Case &c : refused) {
    SCOPED_TRACE(c.name);
    const FileCopyResult result = CopyToNewFile(c.from, c.to);
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.targetExisted, c.targetExisted);
    EXPECT_FALSE(result.error.empty());
  }
  EXPECT_EQ(ReadFileBytes(victim), "precious");
  for (const char *name : {"new1", "new2", "new3"}) EXPECT_FALSE(std::filesystem::exists(dir.File(name))) << name;
}

// Root working for a person through pkexec or sudo finds that person's home.
TEST(InvokingUserTest, HomeOfThePersonBehindPkexecOrSudo) {
  // PKEXEC_UID is taken before SUDO_UID. A value of 0, a number with trailing text, or a uid with
  // no account all give no home.
  if (::geteuid() != 0) GTEST_SKIP() << "only a root process works on behalf of someone";
  struct Case {
    const char *name;
    std::optional<std::string> pkexec;
    std::optional<std::string> sudo;
    std::optional<std::string> home;
  };
  const Case cases[] = {
      {"pkexec", "65534", std::nullopt, "/nonexistent"},
      {"sudo", std::nullopt, "65534", "/nonexistent"},
      {"pkexec-before-sudo", "65534", "0", "/nonexistent"},
      {"neither", std::nullopt, std::nullopt, std::nullopt},
      {"root-itself", "0", std::nullopt, std::nullopt},
      {"not-a-number", "65534x", std::nullopt, std::nullopt},
      {"unknown-user", "4000000000", std::nullopt, std::nullopt},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    // Both variables are set or unset for each case before the call, so a nullopt entry means that
    // variable is absent.
    testing::ScopedEnv pkexec("PKEXEC_UID", c.pkexec);
    testing::ScopedEnv sudo("SUDO_UID", c.sudo);
    EXPECT_EQ(InvokingUserHome(), c.home);
  }
}

}  // namespace
}  // namespace orlamo
