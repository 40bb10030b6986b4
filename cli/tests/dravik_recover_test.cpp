// dravik-recover end to end, on disk images made with the real tools.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/stat.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

#include "cli/tests/program_run.h"
#include "common/settings_file.h"
#include "common/settings_record.h"

namespace orlamo::testing {
namespace {

// Both paths are set by the build as compile definitions: the program under test and the script
// that builds the sample images.
const std::string kProgram = DRAVIK_RECOVER_PATH;
const std::string kImageScript = SAMPLE_IMAGE_SCRIPT;

class DravikRecoverTest : public ::testing::Test {
 protected:
  // The two images are built once for the whole suite and shared by every test. The intact one
  // keeps its partition table; the wrecked one is built without --keep-table. Tests that read them
  // compare bytes before and after to show they stay unchanged.
  static void SetUpTestSuite() {
    images_ = new TempDir;
    const std::string make = "bash " + kImageScript + " ";
    ASSERT_EQ(std::system((make + "--keep-table " + IntactImage()).c_str()), 0);
    ASSERT_EQ(std::system((make + WreckedImage()).c_str()), 0);
  }
  static void TearDownTestSuite() {
    delete images_;
    images_ = nullptr;
  }
  static std::string IntactImage() { return images_->File("intact.img"); }
  static std::string WreckedImage() { return images_->File("wrecked.img"); }

  // Runs the program under test inside this test's scratch folder, with extra environment entries
  // if given.
  ProgramResult Run(std::vector<std::string> args, std::vector<std::string> env = {}) {
    args.insert(args.begin(), kProgram);
    return RunProgram(args, scratch, std::move(env));
  }
  std::string Recovered(const char *name) const { return ReadFileBytes(dest.File(name)); }
  bool DestinationEmpty() const { return std::filesystem::is_empty(dest.Path()); }

  static TempDir *images_;
  // A fresh scratch folder and destination folder for each test, so one test's output cannot leak
  // into another.
  TempDir scratch;
  TempDir dest;
};

TempDir *DravikRecoverTest::images_ = nullptr;

TEST_F(DravikRecoverTest, ListShowsTheTreeWithInformationLines) {
  // Language 3 makes the information lines German, and the expected text checks both those words
  // and the indentation.
  const ProgramResult result = Run({"list", IntactImage(), "--language", "3"});
  EXPECT_EQ(result.status, 0) << result.err;
  EXPECT_NE(result.out.find("Physical Drives\n  Hard Disk 1\n      Kapazität : 11 MB \n      Drive 128\n"
                            "      Sektoren 22528\n      Relativer Sektor 0\n"),
            std::string::npos)
      << result.out;
  EXPECT_NE(result.out.find("  FAT16 Disk 1 on Hard Disk 1\n"), std::string::npos);
  EXPECT_NE(result.out.find("  FAT12 Disk 3 on Hard Disk 1\n      Kapazität : 2 MB \n      Drive 128\n"
                            "      Sektoren 4096\n      Relativer Sektor 20480\n"),
            std::string::npos);
  // The intact image must not trigger the damaged-partition message.
  EXPECT_EQ(result.out.find("Partition wird verdorben"), std::string::npos);
}

TEST_F(DravikRecoverTest, ListReportsAPartitionWithoutFileSystemAsDamaged) {
  const std::string image = scratch.File("blank.img");
  // A 4 MiB file with one type-6 partition at sector 2048 and no file system in it. It is listed
  // under its type, and it must get the damaged-partition message.
  const std::string make = "truncate -s 4M " + image + " && echo 'start=2048, type=6' | sfdisk --quiet " + image;
  ASSERT_EQ(std::system(make.c_str()), 0);
  const ProgramResult result = Run({"list", image});
  EXPECT_EQ(result.status, 0);
  EXPECT_NE(result.out.find("  FAT16 Disk 1 on Hard Disk 1\n"), std::string::npos) << result.out;
  EXPECT_NE(result.out.find("Tekvora OrlamoRecovery: Partition information damaged!!!.Restart and select safe mode!"),
            std::string::npos)
      << result.out;
}

TEST_F(DravikRecoverTest, SafePassRecoversDeletedTextAndLeavesTheImageAlone) {
  const std::string before = ReadFileBytes(WreckedImage());
  // --disk 0 selects "Hard disk 0x80" in the safe-mode tree. --yes is needed because the test has
  // no terminal.
  const ProgramResult result = Run({"safe", "--disk", "0", "--dest", dest.Path(), "--yes", WreckedImage()});
  EXPECT_EQ(result.status, 0) << result.err;
  const std::string text = Recovered("recoveredtxt.txt");
  const std::string document = Recovered("recoveredword.doc");
  // Text with CR LF line ends goes to the text file, the rest to the other.
  EXPECT_NE(text.find("The survey of the north field is finished"), std::string::npos);
  EXPECT_NE(text.find("La cosecha de aceitunas"), std::string::npos);
  EXPECT_NE(document.find("Le nombre de lecteurs inscrits"), std::string::npos);  // deleted
  EXPECT_NE(document.find("Stimate domnule Popescu"), std::string::npos);         // deleted
  EXPECT_NE(document.find("Notes for the annual report"), std::string::npos);    // 16-bit
  EXPECT_NE(document.find("Minutes of the planning committee"), std::string::npos);
  // The report is the last line on stdout, and it must start with the completed text.
  EXPECT_EQ(LastLine(result.out).rfind("Process completed. ", 0), 0u) << result.out;
  EXPECT_NE(LastLine(result.out).find(" saved in the path " + dest.Path() + "/"), std::string::npos);
  EXPECT_NE(result.err.find("Current sector "), std::string::npos);
  // The pass only reads the image: it stays byte-identical.
  EXPECT_EQ(ReadFileBytes(WreckedImage()), before);
}

// Attaches an image as a read-only loop device for the life of the object.
class ReadOnlyLoop {
 public:
  // losetup prints the chosen device name, and the output goes to a file. If attaching fails,
  // device_ stays empty and the test skips.
  ReadOnlyLoop(const std::string &image, const TempDir &scratch) {
    const std::string name = scratch.File("loop-name");
    if (std::system(("losetup -r -f --show " + image + " > " + name + " 2>/dev/null").c_str()) != 0) return;
    device_ = ReadFileBytes(name);
    while (!device_.empty() && device_.back() == '\n') device_.pop_back();
  }
  // Detaches only a device that was actually attached.
  ~ReadOnlyLoop() {
    if (!device_.empty()) std::system(("losetup -d " + device_).c_str());
  }
  const std::string &Device() const { return device_; }

 private:
  std::string device_;
};

// The same pass as on the image file, but reading a read-only block device, with the same
// recovered text expected.
TEST_F(DravikRecoverTest, SafePassOnAReadOnlyLoopDevice) {
  const std::string before = ReadFileBytes(IntactImage());
  const ReadOnlyLoop loop(IntactImage(), scratch);
  if (loop.Device().empty()) GTEST_SKIP() << "losetup is not allowed here (needs root and /dev/loop-control)";
  const ProgramResult result = Run({"safe", "--disk", "0", "--dest", dest.Path(), "--yes", loop.Device()});
  EXPECT_EQ(result.status, 0) << result.err;
  EXPECT_NE(Recovered("recoveredtxt.txt").find("The survey of the north field is finished"), std::string::npos);
  EXPECT_NE(Recovered("recoveredword.doc").find("Le nombre de lecteurs inscrits"), std::string::npos);
  EXPECT_EQ(LastLine(result.out).rfind("Process completed. ", 0), 0u) << result.out;
  EXPECT_EQ(ReadFileBytes(IntactImage()), before);
}

// A folder in a file system mounted from the very image being read: the
// pass would change what it reads, so it is the same disk.
TEST_F(DravikRecoverTest, DestinationInsideTheMountedImageIsTheSameDisk) {
  const std::string image = scratch.File("fat.img");
  const std::string mountPoint = scratch.File("mnt");
  std::filesystem::create_directory(mountPoint);
  ASSERT_EQ(std::system(("truncate -s 8M '" + image + "' && mkfs.vfat '" + image + "' >/dev/null").c_str()), 0);
  // Mounting needs root, so without it the test is skipped rather than failed.
  if (std::system(("mount -o loop '" + image + "' '" + mountPoint + "' 2>/dev/null").c_str()) != 0)
    GTEST_SKIP() << "cannot mount a loop device here (needs root)";
  const std::string before = ReadFileBytes(image);
  const ProgramResult result = Run({"safe", "--disk", "0", "--dest", mountPoint, "--yes", image});
  // Unmounted right after the run, so the assertions that follow never leave a mount behind.
  std::system(("umount '" + mountPoint + "'").c_str());
  // Status 2 together with the --allow-same-disk hint means the pass refused before writing: the
  // image bytes stay equal.
  EXPECT_EQ(result.status, 2) << result.err;
  EXPECT_NE(result.err.find("--allow-same-disk"), std::string::npos) << result.err;
  EXPECT_EQ(ReadFileBytes(image), before);
}

// The map of a pass is one GNU ddrescue's own tools read: a whole pass
// leaves a finished rescue with every byte read.
TEST_F(DravikRecoverTest, MapOfThePassIsReadByDdrescuelog) {
  if (std::system("command -v ddrescuelog >/dev/null") != 0) GTEST_SKIP() << "ddrescuelog is not installed";
  const ProgramResult result = Run({"safe", "--disk", "0", "--dest", dest.Path(), "--yes", IntactImage()});
  ASSERT_EQ(result.status, 0) << result.err;
  const std::string map = dest.File("rescue.map");
  // "-t" prints the map's totals, and a pass that read every byte shows "(100%)".
  const ProgramResult shown = RunProgram({"/usr/bin/ddrescuelog", "-t", map}, scratch);
  EXPECT_EQ(shown.status, 0) << shown.err;
  EXPECT_NE(shown.out.find("(100%)"), std::string::npos) << shown.out;
  EXPECT_EQ(RunProgram({"/usr/bin/ddrescuelog", "-D", map}, scratch).status, 0);
}

// Imaging first: ddrescue copies the disk with its map; a pass over the
// copy with the map counts what the map does not mark as read as
// unreadable, instead of reading the zeros the image holds there.
TEST_F(DravikRecoverTest, ImageWithDdrescueThenRecoverWithItsMap) {
  if (std::system("command -v ddrescue >/dev/null") != 0) GTEST_SKIP() << "ddrescue is not installed";
  const std::string copy = scratch.File("copy.img");
  // The image command writes the copy and a ddrescue map beside it ("  +" marks a finished block),
  // and prints the --map option to use with them.
  const ProgramResult imaged = Run({"image", "--disk", "0", "--to", copy, "--yes", IntactImage()});
  ASSERT_EQ(imaged.status, 0) << imaged.err;
  EXPECT_EQ(ReadFileBytes(copy), ReadFileBytes(IntactImage()));
  EXPECT_NE(ReadFileBytes(copy + ".map").find("  +"), std::string::npos);
  EXPECT_NE(imaged.out.find("--map " + copy + ".map"), std::string::npos) << imaged.out;

  // A map that says only the first half was copied.
  const std::uint64_t size = std::filesystem::file_size(copy);
  char map[256];
  // Header, then current position, then two blocks: the first half finished ("+") and the rest bad
  // ("-"). For the 11534336-byte intact image (22528 sectors), both blocks are 0x00580000 bytes,
  // so the lines read "0x00000000 0x00580000 +" and "0x00580000 0x00580000 -".
  std::snprintf(map, sizeof map, "# Mapfile\n0x00000000 ? 1\n0x00000000 0x%08llX +\n0x%08llX 0x%08llX -\n",
                static_cast<unsigned long long>(size / 2), static_cast<unsigned long long>(size / 2),
                static_cast<unsigned long long>(size - size / 2));
  std::ofstream(scratch.File("half.map")) << map;
  const ProgramResult half = Run({"safe", "--disk", "0", "--map", scratch.File("half.map"), "--dest", dest.Path(),
                                  "--yes", copy});
  EXPECT_EQ(half.status, 0) << half.err;
  // Sectors the map marks as bad are counted as unreadable in the report.
  EXPECT_NE(half.out.find("Sectors that could not be read: "), std::string::npos) << half.out;
  const std::string text = Recovered("recoveredtxt.txt");
  // The full pass writes into scratch so it does not overwrite the half pass's output in dest. Its
  // text file must then be longer than the half pass's.
  const ProgramResult whole = Run({"safe", "--disk", "0", "--dest", scratch.Path(), "--yes", copy});
  ASSERT_EQ(whole.status, 0) << whole.err;
  EXPECT_LT(text.size(), ReadFileBytes(scratch.File("recoveredtxt.txt")).size());

  // A map file that does not exist is a usage error, with status 2.
  const ProgramResult badMap =
      Run({"safe", "--disk", "0", "--map", scratch.File("none.map"), "--dest", dest.Path(), "--yes", copy});
  EXPECT_EQ(badMap.status, 2);
  EXPECT_NE(badMap.err.find("as a map of GNU ddrescue"), std::string::npos) << badMap.err;
}

TEST_F(DravikRecoverTest, ReportInEachLanguage) {
  const char *reports[] = {
      "Process completed. ",     "Le processus a accompli.  ", "Prozeß führte durch.  ",
      "Il processo ha completato.  ", "Proceso terminado.  ",     "Process terminat. ",
  };
  const char *pathWords[] = {
      " saved in the path ", " sauvé dans le chemin ", " gespeichert im Weg ", " conservato nel percorso ",
      " ahorrado en la trayectoria ", " s-a recuperat in directorul ",
  };
  // Language numbers 1 to 6 index both tables at language - 1. The destination is given with a
  // trailing slash.
  for (int language = 1; language <= 6; ++language) {
    const ProgramResult result = Run({"safe", "--language", std::to_string(language), "--disk", "0", "--dest",
                                      dest.Path() + "/", "--yes", WreckedImage()});
    EXPECT_EQ(result.status, 0) << language;
    const std::string report = LastLine(result.out);
    EXPECT_EQ(report.rfind(reports[language - 1], 0), 0u) << report;
    EXPECT_NE(report.find(pathWords[language - 1] + dest.Path() + "/"), std::string::npos) << report;
  }
}

TEST_F(DravikRecoverTest, LanguageComesFromTheSettingsFileUnlessGiven) {
  // A settings record is written into a temporary system folder, and ORLAMO_SYSTEM_DIR points the
  // program at it.
  TempDir system;
  SettingsRecord record = MakeDefaultSettingsRecord();
  record.languageNumber = 3;
  ASSERT_EQ(WriteSettingsRecord(system.File("propORLAMO.pro"), record).status, SettingsWriteStatus::kWritten);
  const std::vector<std::string> env = {"ORLAMO_SYSTEM_DIR=" + system.Path()};
  const std::vector<std::string> args = {"safe", "--disk", "0", "--dest", dest.Path(), "--yes", WreckedImage()};
  // With no --language, the language comes from the record (3, German). In the next run,
  // --language 4 overrides it and gives Italian.
  EXPECT_EQ(LastLine(Run(args, env).out).rfind("Prozeß führte durch.", 0), 0u);
  std::vector<std::string> italian = args;
  italian.insert(italian.end(), {"--language", "4"});
  EXPECT_EQ(LastLine(Run(italian, env).out).rfind("Il processo ha completato.", 0), 0u);
}

TEST_F(DravikRecoverTest, RangePassReadsOnlyThePartitionAndALittleBeyond) {
  // Only the first partition and a little beyond it are read. Text from the third partition must
  // be missing, yet the read counter still reaches 100%.
  const ProgramResult result =
      Run({"range", "--item", "FAT16 Disk 1 on Hard Disk 1", "--dest", dest.Path(), "--yes", IntactImage()});
  EXPECT_EQ(result.status, 0) << result.err;
  const std::string text = Recovered("recoveredtxt.txt");
  EXPECT_NE(text.find("The survey of the north field is finished"), std::string::npos);
  EXPECT_EQ(text.find("La cosecha de aceitunas"), std::string::npos);  // in the third partition
  EXPECT_NE(result.err.find("Read: 100.00% of "), std::string::npos) << result.err;
  EXPECT_EQ(LastLine(result.out).rfind("Process completed. ", 0), 0u) << result.out;
}

struct StatusCase {
  const char *name;
  std::vector<std::string> args;  // DEST and IMAGE stand for the folder and the intact image
  int status;
  const char *stderrText;
};

// Each case must fail before anything is written: the destination stays empty after every run.
TEST_F(DravikRecoverTest, ExitStatusesAndMessages) {
  const StatusCase cases[] = {
      {"unknown item", {"range", "--item", "No Such Item", "--dest", "DEST", "--yes", "IMAGE"}, 2, "no item"},
      {"range error",
       {"range", "--item", "Hard Disk 1", "--end", "12a4", "--dest", "DEST", "--yes", "IMAGE"},
       2,
       "Tekvora OrlamoRecovery: Recovery limits out of range!"},
      {"end below start",
       {"range", "--item", "FAT16 Disk 1 on Hard Disk 1", "--start", "5000", "--end", "4000", "--dest", "DEST",
        "--yes", "IMAGE"},
       2,
       "Recovery limits out of range!"},
      {"root item", {"range", "--item", "Logical Drives", "--dest", "DEST", "--yes", "IMAGE"}, 2,
       "Tekvora OrlamoRecovery: Please select an item"},
      {"disk not present", {"safe", "--disk", "3", "--dest", "DEST", "--yes", "IMAGE"}, 2, "Hard disk 0x83"},
      {"no terminal, no --yes", {"safe", "--disk", "0", "--dest", "DEST", "IMAGE"}, 2, "--yes"},
      {"missing folder", {"safe", "--disk", "0", "--dest", "DEST/missing", "--yes", "IMAGE"}, 2,
       "No such file or directory"},
      {"folder is a file", {"safe", "--disk", "0", "--dest", "IMAGE", "--yes", "IMAGE"}, 2, "Not a directory"},
      {"language out of range", {"safe", "--disk", "0", "--dest", "DEST", "--yes", "--language", "7", "IMAGE"}, 2,
       "--language"},
      {"drive that cannot be opened", {"list", "DEST/none.img"}, 2, "cannot open"},
      {"no subcommand", {}, 2, ""},
  };
  for (const StatusCase &c : cases) {
    std::vector<std::string> args;
    for (std::string a : c.args) {
      // "DEST" is replaced as a prefix, so "DEST/missing" becomes a path inside the destination.
      // "IMAGE" must match the whole argument.
      if (a.rfind("DEST", 0) == 0) a = dest.Path() + a.substr(4);
      if (a == "IMAGE") a = IntactImage();
      args.push_back(a);
    }
    const ProgramResult result = Run(args);
    EXPECT_EQ(result.status, c.status) << c.name << "\n" << result.err;
    EXPECT_NE(result.err.find(c.stderrText), std::string::npos) << c.name << "\n" << result.err;
    EXPECT_TRUE(DestinationEmpty()) << c.name;
  }
}

TEST_F(DravikRecoverTest, TextFileThatCannotBeOpenedEndsWithStatusOne) {
  // A folder sits where the text file would go. The pass ends with status 1, prints the refusal
  // message, and writes no report.
  std::filesystem::create_directory(dest.File("recoveredtxt.txt"));
  const ProgramResult result = Run({"safe", "--disk", "0", "--dest", dest.Path(), "--yes", WreckedImage()});
  EXPECT_EQ(result.status, 1);
  EXPECT_NE(result.err.find(dest.File("recoveredtxt.txt") + " is a link or not a plain file or folder. Nothing is "
                                                             "written into it"),
            std::string::npos)
      << result.err;
  EXPECT_EQ(result.out.find("Process"), std::string::npos);
}

// A small file system mounted for one test; root only.
class SmallTmpfs {
 public:
  SmallTmpfs(const std::string &folder, const char *size) : folder_(folder) {
    const std::string options = std::string("size=") + size;
    // mounted_ is true only if the mount call succeeded, so the destructor unmounts only what this
    // object mounted.
    mounted_ = ::mount("tmpfs", folder.c_str(), "tmpfs", 0, options.c_str()) == 0;
  }
  ~SmallTmpfs() {
    if (mounted_) ::umount(folder_.c_str());
  }
  bool Mounted() const { return mounted_; }

 private:
  std::string folder_;
  bool mounted_ = false;
};

// 4 MiB of letters with CR LF line ends.
std::string LettersImage(const std::string &image) {
  std::ofstream out(image, std::ios::binary);
  // Appends numbered CR LF lines until the file reaches 4 << 20 bytes (4194304). The last line may
  // go slightly past that.
  for (int line = 0; out.tellp() < 4 << 20; ++line)
    out << "Dear reader, this is line " << line << " of the letters.\r\n";
  return image;
}

// The file size in whole KiB, rounded down, or -1 if stat fails. The report's KB figure is
// compared against this.
long long FileKilobytes(const std::string &path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return -1;
  return static_cast<long long>(st.st_size) / 1024;
}

// Under a file-size limit the pass is not killed at the first write past
// it: it ends as on a full destination, with its report.
TEST_F(DravikRecoverTest, FileSizeLimitEndsThePassWithItsReport) {
  const std::string image = LettersImage(scratch.File("letters.img"));
  // exec replaces the shell, so the status seen is the program's own under the ulimit.
  const std::string command = "ulimit -f 64 && exec '" + kProgram + "' safe --disk 0 --dest '" + dest.Path() +
                              "' --yes '" + image + "'";
  const ProgramResult result = RunProgram({"/bin/sh", "-c", command}, scratch);
  EXPECT_EQ(result.status, 1) << result.err;
  EXPECT_NE(result.err.find("The destination is full."), std::string::npos) << result.err;
  const std::string expected = "Process aborted!. " + std::to_string(FileKilobytes(dest.File("recoveredtxt.txt"))) +
                               " KB text";
  // The aborted report must name exactly the KiB that reached the text file.
  EXPECT_EQ(LastLine(result.out).rfind(expected, 0), 0u) << result.out;
  EXPECT_GT(FileKilobytes(dest.File("recoveredtxt.txt")), 0);
}

TEST_F(DravikRecoverTest, FullDestinationEndsThePassAndReportsWhatWasSaved) {
  const std::string small = dest.File("small");
  std::filesystem::create_directory(small);
  const SmallTmpfs tmpfs(small, "64k");
  if (!tmpfs.Mounted()) GTEST_SKIP() << "cannot mount a small tmpfs here (needs root)";
  // Far more text than the 64 KiB file system holds.
  const std::string image = LettersImage(scratch.File("letters.img"));
  const ProgramResult result = Run({"safe", "--disk", "0", "--dest", small, "--yes", image});
  EXPECT_EQ(result.status, 1) << result.err;
  const std::string text = small + "/recoveredtxt.txt";
  const std::string document = small + "/recoveredword.doc";
  // One output-file message, not one per sector that followed.
  const std::string full = "The destination is full.";
  ASSERT_NE(result.err.find(full), std::string::npos) << result.err;
  // find equals rfind only when the full message appears exactly once.
  EXPECT_EQ(result.err.find(full), result.err.rfind(full)) << result.err;
  const std::string expected = "Process aborted!. " + std::to_string(FileKilobytes(text)) + " KB text and " +
                               std::to_string(FileKilobytes(document)) + " kb .doc saved in the path " + small + "/";
  EXPECT_EQ(LastLine(result.out), expected) << result.err;
  // What was written is the start of what a full run writes.
  const ProgramResult whole = Run({"safe", "--disk", "0", "--dest", dest.Path(), "--yes", image});
  ASSERT_EQ(whole.status, 0) << whole.err;
  const std::string savedText = ReadFileBytes(text);
  const std::string savedDocument = ReadFileBytes(document);
  EXPECT_GT(savedText.size() + savedDocument.size(), 0u);
  EXPECT_EQ(Recovered("recoveredtxt.txt").substr(0, savedText.size()), savedText);
  EXPECT_EQ(Recovered("recoveredword.doc").substr(0, savedDocument.size()), savedDocument);
}

TEST_F(DravikRecoverTest, OutputFilesAreReadableByTheirOwnerOnly) {
  const ProgramResult result = Run({"safe", "--disk", "0", "--dest", dest.Path(), "--yes", WreckedImage()});
  ASSERT_EQ(result.status, 0) << result.err;
  for (const char *name : {"recoveredtxt.txt", "recoveredword.doc"}) {
    struct stat st {};
    ASSERT_EQ(::stat(dest.File(name).c_str(), &st), 0) << name;
    // Only the owner may read or write the output files.
    EXPECT_EQ(st.st_mode & 0777, 0600u) << name;
  }
}

TEST_F(DravikRecoverTest, SecondPassIntoTheSameFolderIsRefusedAndTouchesNothing) {
  const std::string image = scratch.File("large.img");
  // A sparse 64 GiB all-zero image keeps the first pass running long enough to start a second one
  // beside it.
  ASSERT_EQ(std::system(("truncate -s 64G " + image).c_str()), 0);
  TempDir firstScratch;
  ProgramRun first({kProgram, "safe", "--disk", "0", "--dest", dest.Path(), "--yes", image}, firstScratch);
  // The loop waits until the first pass reports progress, so its lock on the folder is in place.
  while (first.ErrSoFar().find("Current sector") == std::string::npos && !first.Ended())
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  ASSERT_FALSE(first.Ended()) << first.ErrSoFar();
  // The first pass found nothing yet on the empty image: mark its files to
  // see that the second pass leaves them alone.
  {
    std::ofstream marker(dest.File("recoveredtxt.txt"), std::ios::app);
    marker << "first pass";
  }
  const ProgramResult second = Run({"safe", "--disk", "0", "--dest", dest.Path(), "--yes", WreckedImage()});
  // The first pass is interrupted only after the second pass has ended, so the refusal happens
  // while the first one is still writing.
  ASSERT_EQ(::kill(first.Pid(), SIGINT), 0);
  first.Wait();
  EXPECT_EQ(second.status, 2);
  EXPECT_NE(second.err.find("Tekvora OrlamoRecovery: Another recovery is writing into this folder."),
            std::string::npos)
      << second.err;
  EXPECT_EQ(second.out.find("Process"), std::string::npos);
  // The second pass did not touch the folder: the text file holds only the marker.
  EXPECT_EQ(Recovered("recoveredtxt.txt"), "first pass");
}

TEST_F(DravikRecoverTest, InputsThatAreNotDisksAreRefusedBeforeAnythingIsRead) {
  const std::string fifo = scratch.File("pipe");
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  const std::string folder = scratch.File("folder");
  std::filesystem::create_directory(folder);
  struct Input {
    const char *name;
    std::string path;
    const char *problem;
  };
  std::vector<Input> inputs = {
      {"fifo", fifo, "is not a disk or disk image"},
      {"directory", folder, "is a directory"},
  };
  // All three sizes are below one 512-byte sector.
  for (int size : {0, 1, 511}) {
    const std::string path = scratch.File("size" + std::to_string(size) + ".img");
    std::ofstream(path) << std::string(static_cast<std::size_t>(size), 'x');
    inputs.push_back({"short image", path, "holds less than one sector"});
  }
  for (const Input &input : inputs) {
    // Every input is tried with both list and safe. Each must fail with status 2, print nothing on
    // stdout and leave the destination empty.
    for (const std::vector<std::string> &args :
         {std::vector<std::string>{"list", input.path},
          std::vector<std::string>{"safe", "--disk", "0", "--dest", dest.Path(), "--yes", input.path}}) {
      const ProgramResult result = Run(args);
      EXPECT_EQ(result.status, 2) << input.name << " " << args[0];
      EXPECT_NE(result.err.find(input.path + ": " + input.problem), std::string::npos)
          << input.name << " " << args[0] << "\n" << result.err;
      EXPECT_EQ(result.out, "") << input.name;
      EXPECT_TRUE(DestinationEmpty()) << input.name;
    }
  }
}

// An ext4 file system on a loop device, mounted for the life of the object;
// root only.
class MountedLoop {
 public:
  MountedLoop(const std::string &image, const std::string &folder, const TempDir &scratch) : folder_(folder) {
    const std::string name = scratch.File("loop-device");
    // Unlike ReadOnlyLoop, the device is attached read-write so the ext4 file system can be
    // mounted on it.
    const std::string make = "truncate -s 8M " + image + " && mkfs.ext4 -q " + image +
                             " 2>/dev/null && losetup -f --show " + image + " > " + name + " 2>/dev/null";
    if (std::system(make.c_str()) != 0) return;
    device_ = ReadFileBytes(name);
    while (!device_.empty() && device_.back() == '\n') device_.pop_back();
    mounted_ = !device_.empty() && ::mount(device_.c_str(), folder.c_str(), "ext4", 0, nullptr) == 0;
  }
  // Unmounts before detaching, because a mounted device cannot be detached.
  ~MountedLoop() {
    if (mounted_) ::umount(folder_.c_str());
    if (!device_.empty()) std::system(("losetup -d " + device_).c_str());
  }
  bool Mounted() const { return mounted_; }
  const std::string &Device() const { return device_; }

 private:
  std::string folder_;
  std::string device_;
  bool mounted_ = false;
};

// Both kinds of pass: refused without the flag, with the message and
// nothing written; written with it.
TEST_F(DravikRecoverTest, DestinationOnTheDiskBeingReadNeedsTheFlag) {
  const std::string folder = dest.File("on-disk");
  std::filesystem::create_directory(folder);
  const MountedLoop loop(scratch.File("disk.img"), folder, scratch);
  if (!loop.Mounted()) GTEST_SKIP() << "cannot attach and mount a loop device here (needs root)";
  struct Mode {
    bool thorough;
    const char *output;  // a file only a pass that wrote leaves
  };
  // "index.tsv" is written only by a thorough pass, so its presence shows that the thorough mode
  // wrote.
  for (const Mode &mode : {Mode{false, "recoveredtxt.txt"}, Mode{true, "index.tsv"}}) {
    SCOPED_TRACE(mode.output);
    // The pass reads the loop device itself, which is the disk the destination folder is mounted
    // from.
    std::vector<std::string> args = {"safe", "--disk", "0", "--dest", folder, "--yes", loop.Device()};
    if (mode.thorough) args.push_back("--thorough");
    const ProgramResult refused = Run(args);
    EXPECT_EQ(refused.status, 2);
    EXPECT_NE(refused.err.find("Tekvora OrlamoRecovery: The destination folder is on the disk being read: writing "
                               "there can overwrite the deleted documents you want back. Choose a folder on another "
                               "disk."),
              std::string::npos)
        << refused.err;
    EXPECT_NE(refused.err.find("--allow-same-disk"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(folder + "/" + mode.output));
    std::vector<std::string> allowed = args;
    allowed.push_back("--allow-same-disk");
    const ProgramResult written = Run(allowed);
    EXPECT_EQ(written.status, 0) << written.err;
    EXPECT_TRUE(std::filesystem::exists(folder + "/" + mode.output));
  }
  // The same folder is no concern when the disk is read from its image.
  std::filesystem::remove(folder + "/recoveredtxt.txt");
  std::filesystem::remove(folder + "/recoveredword.doc");
  // The same folder is accepted when the disk is read through the image file, which is not on that
  // mount.
  EXPECT_EQ(Run({"safe", "--disk", "0", "--dest", folder, "--yes", IntactImage()}).status, 0);
}

TEST_F(DravikRecoverTest, KilledPassLeavesTheStartOfAWholePassesOutput) {
  const std::string letters = LettersImage(scratch.File("letters.img"));
  // A complete run on the letters gives the reference output for comparison.
  ASSERT_EQ(Run({"safe", "--disk", "0", "--dest", dest.Path(), "--yes", letters}).status, 0);
  const std::string whole = Recovered("recoveredtxt.txt");
  // The same letters at the start of a large disk that is empty after them.
  const std::string image = scratch.File("large.img");
  // The letters are copied to the start of the image, then it is extended with sparse zeros to 64
  // GiB.
  ASSERT_EQ(std::system(("cp " + letters + " " + image + " && truncate -s 64G " + image).c_str()), 0);
  TempDir killedDest;
  ProgramRun run({kProgram, "safe", "--disk", "0", "--dest", killedDest.Path(), "--yes", image}, scratch);
  const std::string text = killedDest.File("recoveredtxt.txt");
  // The loop waits until some text has reached the file, so the kill hits a pass in progress.
  while ((!std::filesystem::exists(text) || std::filesystem::file_size(text) == 0) && !run.Ended())
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  ASSERT_FALSE(run.Ended()) << run.ErrSoFar();
  ASSERT_EQ(::kill(run.Pid(), SIGKILL), 0);
  // RunProgram reports death by a signal as 128 plus the signal number.
  EXPECT_EQ(run.Wait().status, 128 + SIGKILL);
  const std::string left = ReadFileBytes(text);
  EXPECT_GT(left.size(), 0u);
  // What was written before SIGKILL must be exactly a prefix of the complete run's text.
  EXPECT_EQ(whole.substr(0, left.size()), left);
}

TEST_F(DravikRecoverTest, InterruptIsAConfirmedStop) {
  const std::string image = scratch.File("large.img");
  ASSERT_EQ(std::system(("truncate -s 64G " + image).c_str()), 0);
  ProgramRun run({kProgram, "safe", "--disk", "0", "--dest", dest.Path(), "--yes", image}, scratch);
  // A single interrupt is sent once "Current sector" appears on stderr.
  ASSERT_TRUE(InterruptOnceUnderWay(run, "Current sector")) << run.ErrSoFar();
  const ProgramResult result = run.Wait();
  // One interrupt gives status 3 and the aborted report, with nothing found on the zero image.
  EXPECT_EQ(result.status, 3);
  EXPECT_EQ(LastLine(result.out), "Process aborted!. 0 KB text and 0 kb saved");
}

}  // namespace
}  // namespace orlamo::testing
