// The one way files are written: relative to folders held open, nothing
// followed, nothing used that another user made or can change.

#include "platform/held_folder.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <fstream>

#include "tests/support/temp_dir.h"

namespace orlamo {
namespace {

using testing::ReadFileBytes;
using testing::TempDir;

// The owner of no file of ours.
constexpr uid_t kNobody = 65534;

unsigned ModeOf(const std::string &path) {
  struct stat st {};
  return ::lstat(path.c_str(), &st) == 0 ? (st.st_mode & 07777) : 0;
}

std::unique_ptr<WritableFolder> Hold(const std::string &path) {
  FolderOpening opened = HeldFolder::Open(path);
  EXPECT_TRUE(opened.folder) << path;
  return std::move(opened.folder);
}

std::string Written(WritableFolder &folder, const std::string &name, const std::string &bytes) {
  FileOpening opened = folder.OpenFile(name);
  if (!opened.file) return "refused";
  opened.file->Append(bytes);
  return opened.file->Close() == 0 ? "written" : "failed";
}

// An earlier pass's file keeps its bytes and becomes private; the size says
// where the new bytes begin. A new file is private whatever the umask.
TEST(HeldFolderTest, FilesKeepWhatIsThereAndArePrivate) {
  TempDir dir;
  std::ofstream(dir.File("earlier.txt")) << "first pass\n";
  ASSERT_EQ(::chmod(dir.File("earlier.txt").c_str(), 0644), 0);
  auto folder = Hold(dir.Path());
  FileOpening earlier = folder->OpenFile("earlier.txt");
  ASSERT_TRUE(earlier.file);
  EXPECT_EQ(earlier.file->SizeAtOpen(), 11u);
  EXPECT_TRUE(earlier.file->Append("second pass\n").Complete());
  std::uint8_t head[5] = {};
  EXPECT_EQ(earlier.file->ReadAt(0, head, 5), 5);
  EXPECT_EQ(std::string(reinterpret_cast<char *>(head), 5), "first");
  EXPECT_EQ(earlier.file->Close(), 0);
  EXPECT_EQ(ReadFileBytes(dir.File("earlier.txt")), "first pass\nsecond pass\n");
  EXPECT_EQ(ModeOf(dir.File("earlier.txt")), 0600u);

  const mode_t umask = ::umask(0);
  FileOpening created = folder->OpenFile("new.txt");
  ::umask(umask);
  ASSERT_TRUE(created.file);
  EXPECT_EQ(created.file->SizeAtOpen(), 0u);
  EXPECT_EQ(ModeOf(dir.File("new.txt")), 0600u);
  FolderOpening sub = folder->OpenFolder("text");
  ASSERT_TRUE(sub.folder);
  EXPECT_EQ(sub.folder->Path(), dir.Folder() + "text/");
  EXPECT_EQ(ModeOf(dir.File("text")), 0700u);
}

// What may not be written into is refused and left as it is; anything
// given as a name must be one name of this folder.
TEST(HeldFolderTest, RefusesWhatIsNoPlainFileOfItsOwn) {
  TempDir dir;
  TempDir other;
  std::ofstream(other.File("elsewhere")) << "not to be touched";
  ASSERT_EQ(::symlink(other.File("elsewhere").c_str(), dir.File("link").c_str()), 0);
  ASSERT_EQ(::mkfifo(dir.File("fifo").c_str(), 0600), 0);
  ASSERT_EQ(::link(other.File("elsewhere").c_str(), dir.File("second-name").c_str()), 0);
  std::ofstream(dir.File("shared")) << "others may write";
  ASSERT_EQ(::chmod(dir.File("shared").c_str(), 0666), 0);
  std::filesystem::create_directory(dir.File("folder"));
  auto folder = Hold(dir.Path());
  struct Case {
    const char *name;
    const char *file;
    int error;
    NameRefusal refusal;
  };
  const Case cases[] = {
      {"link", "link", ELOOP, NameRefusal::kWrongType},
      {"fifo", "fifo", 0, NameRefusal::kWrongType},
      {"second name of a file elsewhere", "second-name", 0, NameRefusal::kWrongType},
      {"writable by others", "shared", 0, NameRefusal::kWritableByOthers},
      {"folder", "folder", EISDIR, NameRefusal::kWrongType},
      {"path of two names", "folder/file", EINVAL, NameRefusal::kNone},
      {"parent", "..", EINVAL, NameRefusal::kNone},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    const FileOpening opened = folder->OpenFile(c.file);
    EXPECT_FALSE(opened.file);
    EXPECT_EQ(opened.error, c.error);
    EXPECT_EQ(opened.refusal, c.refusal);
  }
  EXPECT_EQ(ReadFileBytes(other.File("elsewhere")), "not to be touched");
  EXPECT_EQ(ReadFileBytes(dir.File("shared")), "others may write");
  EXPECT_FALSE(std::filesystem::exists(dir.File("folder/file")));

  // A file the caller empties anyway is made anew instead, a link as a link.
  FileOpening replaced = folder->OpenFileReplacingForeign("link", FileLock::kNone);
  ASSERT_TRUE(replaced.file);
  EXPECT_TRUE(replaced.file->Append("ours").Complete());
  EXPECT_FALSE(std::filesystem::is_symlink(dir.File("link")));
  EXPECT_EQ(ReadFileBytes(other.File("elsewhere")), "not to be touched");
  EXPECT_TRUE(folder->OpenFileReplacingForeign("shared", FileLock::kNone).file);
  EXPECT_EQ(ModeOf(dir.File("shared")), 0600u);
}

// Another user's file or folder in a folder others can write (/tmp, a
// shared folder): refused, not written into, whoever runs the program.
TEST(HeldFolderTest, AnotherUsersNamesAreRefused) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root to make files of another user";
  TempDir dir;
  ASSERT_EQ(::chmod(dir.Path().c_str(), 01777), 0);
  std::ofstream(dir.File("index.tsv")) << "";
  ASSERT_EQ(::chown(dir.File("index.tsv").c_str(), kNobody, kNobody), 0);
  ASSERT_EQ(::chmod(dir.File("index.tsv").c_str(), 0600), 0);
  std::filesystem::create_directory(dir.File("text"));
  ASSERT_EQ(::chown(dir.File("text").c_str(), kNobody, kNobody), 0);
  ASSERT_EQ(::chmod(dir.File("text").c_str(), 0700), 0);
  auto folder = Hold(dir.Path());
  const FileOpening file = folder->OpenFile("index.tsv");
  EXPECT_FALSE(file.file);
  EXPECT_EQ(file.refusal, NameRefusal::kForeignOwner);
  const FolderOpening sub = folder->OpenFolder("text");
  EXPECT_FALSE(sub.folder);
  EXPECT_EQ(sub.refusal, NameRefusal::kForeignOwner);

  // The person a root process works for owns what is theirs.
  Owners owners = Owners::OfThisProcess();
  owners.person = kNobody;
  FolderOpening theirs = HeldFolder::Open(dir.Path(), owners);
  ASSERT_TRUE(theirs.folder);
  EXPECT_TRUE(theirs.folder->OpenFile("index.tsv").file);
  EXPECT_TRUE(theirs.folder->OpenFolder("text").folder);
}

// A folder swapped for a link after it was opened (renameat2 with
// RENAME_EXCHANGE does it in one step) changes nothing: what is written
// goes into the folder that was opened and checked.
TEST(HeldFolderTest, AFolderSwappedForALinkKeepsTakingTheWrites) {
  TempDir dir;
  TempDir target;
  auto folder = Hold(dir.Path());
  FolderOpening text = folder->OpenFolder("text");
  ASSERT_TRUE(text.folder);
  ASSERT_EQ(::symlink(target.Path().c_str(), dir.File("swap").c_str()), 0);
  ASSERT_EQ(::renameat2(AT_FDCWD, dir.File("text").c_str(), AT_FDCWD, dir.File("swap").c_str(), RENAME_EXCHANGE), 0);
  EXPECT_EQ(Written(*text.folder, "O000000000000-ascii.txt", "the disk's text"), "written");
  EXPECT_TRUE(std::filesystem::is_empty(target.Path()));
  EXPECT_EQ(ReadFileBytes(dir.File("swap/O000000000000-ascii.txt")), "the disk's text");
  // Opened again by its name, the link is refused.
  EXPECT_EQ(folder->OpenFolder("text").refusal, NameRefusal::kWrongType);
}

// One pass per folder: the lock is held for the file's life.
TEST(HeldFolderTest, ALockedFileIsBusyForAnotherOpen) {
  TempDir dir;
  auto folder = Hold(dir.Path());
  FileOpening first = folder->OpenFile("index.tsv", FileLock::kExclusive);
  ASSERT_TRUE(first.file);
  const FileOpening second = Hold(dir.Path())->OpenFile("index.tsv", FileLock::kExclusive);
  EXPECT_TRUE(second.Busy());
  first.file->Close();
  EXPECT_TRUE(Hold(dir.Path())->OpenFile("index.tsv", FileLock::kExclusive).file);
  // A locked output removed from its folder takes nothing more.
  FileOpening output = folder->OpenFile("out.txt", FileLock::kExclusive);
  ASSERT_TRUE(output.file);
  std::filesystem::remove(dir.File("out.txt"));
  EXPECT_EQ(output.file->Append("lost").error, ENOENT);
}

// A run's file takes its true name only where nothing has it; otherwise it
// moves onto the end of the file that has, and says where it begins there.
TEST(HeldFolderTest, RenameWithoutReplacingAndMoveToTheEnd) {
  TempDir dir;
  std::ofstream(dir.File("O0-cp1252.txt")) << "earlier run\n";
  std::ofstream(dir.File("O0-ascii.txt")) << "later run\n";
  auto folder = Hold(dir.Path());
  EXPECT_EQ(folder->RenameWithoutReplacing("O0-ascii.txt", "O0-cp1252.txt"), EEXIST);
  EXPECT_EQ(ReadFileBytes(dir.File("O0-cp1252.txt")), "earlier run\n");

  const WritableFolder::Moved moved = folder->MoveToEndOf("O0-ascii.txt", "O0-cp1252.txt");
  EXPECT_EQ(moved.error, 0);
  EXPECT_EQ(moved.offset, 12u);
  EXPECT_EQ(ReadFileBytes(dir.File("O0-cp1252.txt")), "earlier run\nlater run\n");
  EXPECT_FALSE(std::filesystem::exists(dir.File("O0-ascii.txt")));

  std::ofstream(dir.File("O0-ascii.txt")) << "a third\n";
  EXPECT_EQ(folder->RenameWithoutReplacing("O0-ascii.txt", "O0-utf8.txt"), 0);
  EXPECT_EQ(ReadFileBytes(dir.File("O0-utf8.txt")), "a third\n");

  // A link where the moved bytes would go: refused, and both stay.
  ASSERT_EQ(::symlink(dir.File("O0-cp1252.txt").c_str(), dir.File("link").c_str()), 0);
  EXPECT_EQ(folder->MoveToEndOf("O0-utf8.txt", "link").error, ELOOP);
  EXPECT_EQ(ReadFileBytes(dir.File("O0-utf8.txt")), "a third\n");
  EXPECT_EQ(ReadFileBytes(dir.File("O0-cp1252.txt")), "earlier run\nlater run\n");
}

// A stored file is replaced whole or not at all, and a link planted at its
// name is replaced, never written through.
TEST(HeldFolderTest, ReplaceFileIsWholeAndNeverFollowsALink) {
  TempDir dir;
  TempDir other;
  std::ofstream(other.File("target")) << "not to be touched";
  ASSERT_EQ(::symlink(other.File("target").c_str(), dir.File("settings").c_str()), 0);
  auto folder = Hold(dir.Path());
  EXPECT_EQ(folder->ReplaceFile("settings", "new record", 0644), 0);
  EXPECT_FALSE(std::filesystem::is_symlink(dir.File("settings")));
  EXPECT_EQ(ReadFileBytes(dir.File("settings")), "new record");
  EXPECT_EQ(ModeOf(dir.File("settings")), 0644u);
  EXPECT_EQ(ReadFileBytes(other.File("target")), "not to be touched");
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()), {}), 1);
}

}  // namespace
}  // namespace orlamo
