/*
 * Drives RunInstallStep directly against a sandboxed payload folder, installation folder and home
 * folder. Free space comes from a FreeBytesQuery, and the step window is replaced by a recorder.
 * Each test writes a payload, prepares the folders in one particular way and runs the step through
 * Run. It then checks the returned InstallStepResult together with the files, menu entries,
 * desktop entry and polkit policy left on disk. SetUp must succeed before any test body runs,
 * since every path comes from the sandbox.
 */
#include "setup/install_procedure.h"

#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "common/installed_file_list.h"
#include "common/tests/test_files.h"
#include "tests/support/install_sandbox.h"
#include "tests/support/payload_files.h"

namespace orlamo {
namespace {

using testing::InstallSandbox;
using testing::PayloadContent;
using testing::ReadFileBytes;

// Keeps every message and caption in the order the step sends them, so tests can compare whole
// sequences instead of showing anything.
class RecordingStepWindow : public InstallStepWindow {
 public:
  void ShowMessage(std::string_view text) override { messages.emplace_back(text); }
  void SetCaption(std::string_view caption) override { captions.emplace_back(caption); }
  std::vector<std::string> messages;
  std::vector<std::string> captions;
};

// Reports kilobytes * 1024 + extraBytes for any path. FreeKilobytes(5019, 1023) gives 5,140,479
// bytes, one short of the 5,140,480 that FreeKilobytes(5020) gives, so the two bracket the
// disk-full threshold exactly.
FreeBytesQuery FreeKilobytes(std::uint64_t kilobytes, std::uint64_t extraBytes = 0) {
  return [=](const std::string &) { return std::optional<std::uint64_t>(kilobytes * 1024 + extraBytes); };
}

class InstallProcedureTest : public ::testing::Test {
 protected:
  // The installation folder is made here, so the step finds it unless a test removes it. The mkdir
  // assertion fails if the folder already exists, so no test runs on leftovers.
  void SetUp() override {
    ASSERT_TRUE(box_.Ok());
    ASSERT_TRUE(box_.MakePayloadFolder());
    ASSERT_EQ(::mkdir(box_.InstallFolder().c_str(), 0755), 0);
  }

  // The default of 1 << 20 kilobytes (1 GiB) is far above the threshold. withRights false keeps to
  // per-user entries with no polkit policy.
  InstallStepResult Run(bool desktop, const FreeBytesQuery &free = FreeKilobytes(1 << 20), bool withRights = false) {
    return RunInstallStep({box_.InstallFolder(), box_.PayloadFolder(), desktop, withRights}, free, window_);
  }

  // InstallFolder() already ends with '/', so names are appended directly, while PayloadFolder()
  // needs the separator added.
  std::string Installed(const std::string &name) const { return ReadFileBytes(box_.InstallFolder() + name); }
  std::string Payload(const std::string &name) const { return box_.PayloadFolder() + "/" + name; }

  InstallSandbox box_;
  RecordingStepWindow window_;
};

TEST_F(InstallProcedureTest, MovesTheWholePayloadAndMakesTheMenuEntries) {
  ASSERT_TRUE(testing::WriteWholePayload(box_.PayloadFolder()));
  // Not one of the suite's files: it stays where it is.
  std::ofstream(Payload("lr.tkv")) << "no Romanian licence";

  const InstallStepResult result = Run(false);

  EXPECT_EQ(result.status, InstallStepStatus::kDone);
  EXPECT_EQ(result.installed, InstalledFileList());
  for (const std::string &name : InstalledFileList()) {
    SCOPED_TRACE(name);
    // Searched for rather than compared, so the installed file need only contain the payload's
    // content.
    EXPECT_NE(Installed(name).find(PayloadContent(name)), std::string::npos);
    EXPECT_FALSE(InstallSandbox::Exists(Payload(name)));
  }
  EXPECT_EQ(::access((box_.InstallFolder() + "Dravik").c_str(), X_OK), 0) << "programs stay executable";
  EXPECT_EQ(testing::FolderEntries(box_.PayloadFolder()), std::vector<std::string>{"lr.tkv"});
  for (const char *entry : {"Dravik", "Help", "Uninstall"}) {
    const std::string text = ReadFileBytes(box_.MenuFolder() + "/" + entry + ".desktop");
    // Each menu entry starts its program by its quoted full path, with the Exec line ending in a
    // newline.
    EXPECT_NE(text.find("Exec=\"" + box_.InstallFolder() + entry + "\"\n"), std::string::npos) << text;
  }
  EXPECT_FALSE(InstallSandbox::Exists(box_.DesktopEntry()));
  EXPECT_FALSE(InstallSandbox::Exists(box_.PolkitPolicy()));
  EXPECT_TRUE(window_.messages.empty());
  // The waiting caption is set while copying, and the window's own caption is put back afterwards.
  EXPECT_EQ(window_.captions, (std::vector<std::string>{"wait a few moments", "Tekvora Installer"}));
}

TEST_F(InstallProcedureTest, FreeSpaceThreshold) {
  struct Case {
    const char *name;
    FreeBytesQuery free;
    bool diskFull;
  };
  // A query that fails (an empty optional) is not read as a full disk: the step goes on and the
  // copies decide.
  const Case cases[] = {
      {"nothing-free", FreeKilobytes(0), true},
      {"5019-KB-and-1023-bytes", FreeKilobytes(5019, 1023), true},
      {"exactly-5020-KB", FreeKilobytes(5020), false},
      {"query-fails-and-copies-decide", [](const std::string &) { return std::optional<std::uint64_t>(); }, false},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    // Rewritten for each case because a successful run moves the payload away.
    ASSERT_TRUE(testing::WriteWholePayload(box_.PayloadFolder()));
    window_.messages.clear();
    const InstallStepResult result = Run(true, c.free);
    EXPECT_EQ(result.status == InstallStepStatus::kDiskFull, c.diskFull);
    if (c.diskFull) {
      EXPECT_EQ(window_.messages, std::vector<std::string>{"Disk Full!"});
      EXPECT_TRUE(result.installed.empty());
      // On a full disk nothing is moved and no menu folder is made.
      EXPECT_TRUE(InstallSandbox::Exists(Payload("le.tkv"))) << "the payload waits for the next try";
      EXPECT_FALSE(InstallSandbox::Exists(box_.MenuFolder()));
    } else {
      EXPECT_EQ(result.installed.size(), kInstalledFileCount);
    }
    // The desktop entry comes first, before the check.
    EXPECT_TRUE(InstallSandbox::Exists(box_.DesktopEntry()));
    // Removed so that the next case proves again that the entry is made.
    std::filesystem::remove(box_.DesktopEntry());
  }
}

TEST_F(InstallProcedureTest, MissingPayloadFilesAreSkippedAndTheirOldCopiesGo) {
  std::vector<std::string> names = InstalledFileList();
  // Help and 7d.tkv are left out of the payload.
  names.erase(std::remove_if(names.begin(), names.end(), [](const std::string &n) { return n == "Help" || n == "7d.tkv"; }),
              names.end());
  ASSERT_TRUE(testing::WritePayload(box_.PayloadFolder(), names));
  // A stale copy from an earlier installation, which the step must delete because its payload file
  // is missing.
  std::ofstream(box_.InstallFolder() + "7d.tkv") << "from an earlier installation";

  const InstallStepResult result = Run(false);

  EXPECT_EQ(result.status, InstallStepStatus::kDone);
  EXPECT_EQ(result.missing, (std::vector<std::string>{"Help", "7d.tkv"}));
  EXPECT_EQ(result.installed, names);
  EXPECT_FALSE(InstallSandbox::Exists(box_.InstallFolder() + "7d.tkv"));
}

TEST_F(InstallProcedureTest, ReadOnlyInstalledFileKeepsItsContentAndItsPayload) {
  ASSERT_TRUE(testing::WriteWholePayload(box_.PayloadFolder()));
  const std::string kept = box_.InstallFolder() + "ce.tkv";
  std::ofstream(kept) << "edited by hand";
  // The installed file is made read-only, and the step must leave it and its content alone.
  ASSERT_EQ(::chmod(kept.c_str(), 0444), 0);
  std::ofstream(box_.InstallFolder() + "cd.tkv") << "older, writable";

  const InstallStepResult result = Run(false);

  EXPECT_EQ(result.status, InstallStepStatus::kDone);
  EXPECT_EQ(result.readOnly, std::vector<std::string>{"ce.tkv"});
  EXPECT_EQ(ReadFileBytes(kept), "edited by hand");
  // A writable older file is replaced by the payload's copy. ce.tkv's payload copy stays behind
  // since it was not installed.
  EXPECT_EQ(Installed("cd.tkv"), PayloadContent("cd.tkv"));
  EXPECT_TRUE(InstallSandbox::Exists(Payload("ce.tkv")));
}

// A folder that could not be made: nothing can be copied, and the payload
// must survive so that the step can be run again once the folder is there.
TEST_F(InstallProcedureTest, FailedCopiesKeepThePayloadForTheNextTry) {
  ASSERT_TRUE(testing::WriteWholePayload(box_.PayloadFolder()));
  // Without the installation folder every copy fails.
  std::filesystem::remove(box_.InstallFolder());

  InstallStepResult result = Run(false);
  EXPECT_EQ(result.status, InstallStepStatus::kCopiesFailed);
  EXPECT_EQ(result.failed, InstalledFileList());
  // The first failure text names the path of Help inside the installation folder.
  EXPECT_NE(result.firstFailure.find("Tekvora OrlamoRecovery/Help"), std::string::npos) << result.firstFailure;
  for (const std::string &name : InstalledFileList()) EXPECT_TRUE(InstallSandbox::Exists(Payload(name))) << name;

  // With the folder made again, the same payload installs in full, proving nothing was lost.
  ASSERT_EQ(::mkdir(box_.InstallFolder().c_str(), 0755), 0);
  result = Run(false);
  EXPECT_EQ(result.status, InstallStepStatus::kDone);
  EXPECT_EQ(result.installed, InstalledFileList());
}

// Links planted in the installation folder or at an entry's name are
// replaced; what they point at is never written.
TEST_F(InstallProcedureTest, PlantedLinksAreReplacedNotWrittenThrough) {
  ASSERT_TRUE(testing::WriteWholePayload(box_.PayloadFolder()));
  const std::string victim = box_.Tmp() + "/victim";
  std::ofstream(victim) << "precious";
  // Links point outside the installation at a file the step must not touch: one at a program's
  // name, one at a menu entry's name.
  ASSERT_EQ(::symlink(victim.c_str(), (box_.InstallFolder() + "Dravik").c_str()), 0);
  std::filesystem::create_directories(box_.MenuFolder());
  ASSERT_EQ(::symlink(victim.c_str(), (box_.MenuFolder() + "/Help.desktop").c_str()), 0);

  EXPECT_EQ(Run(false).status, InstallStepStatus::kDone);

  // The target keeps its content, and both links are replaced by ordinary files.
  EXPECT_EQ(ReadFileBytes(victim), "precious");
  EXPECT_FALSE(std::filesystem::is_symlink(box_.InstallFolder() + "Dravik"));
  EXPECT_FALSE(std::filesystem::is_symlink(box_.MenuFolder() + "/Help.desktop"));
  EXPECT_NE(ReadFileBytes(box_.MenuFolder() + "/Help.desktop").find("Name=Help"), std::string::npos);
}

// Installing for the whole machine: Dravik and Uninstall start through
// pkexec under actions that name exactly the installed programs.
TEST_F(InstallProcedureTest, MachineWideInstallationStartsThroughPkexec) {
  ASSERT_TRUE(testing::WriteWholePayload(box_.PayloadFolder()));
  // withRights is true and a desktop entry is requested, so pkexec lines and the policy are
  // written.
  EXPECT_EQ(Run(true, FreeKilobytes(1 << 20), true).status, InstallStepStatus::kDone);

  struct Case {
    std::string entry;
    std::string exec;
  };
  const std::string folder = box_.InstallFolder();
  // Dravik and Uninstall run through pkexec in the menu and on the desktop, while Help keeps a
  // plain Exec line.
  const Case cases[] = {
      {box_.MenuFolder() + "/Dravik.desktop", "Exec=pkexec \"" + folder + "Dravik\"\n"},
      {box_.MenuFolder() + "/Uninstall.desktop", "Exec=pkexec \"" + folder + "Uninstall\"\n"},
      {box_.MenuFolder() + "/Help.desktop", "Exec=\"" + folder + "Help\"\n"},
      {box_.DesktopEntry(), "Exec=pkexec \"" + folder + "Dravik\"\n"},
  };
  for (const Case &c : cases) {
    const std::string text = ReadFileBytes(c.entry);
    EXPECT_NE(text.find(c.exec), std::string::npos) << c.entry << "\n" << text;
  }
  const std::string policy = ReadFileBytes(box_.PolkitPolicy());
  // Each polkit action is tied to one installed program by its exec.path annotation.
  for (const std::string program : {"Dravik", "Uninstall"})
    EXPECT_NE(policy.find("\"org.freedesktop.policykit.exec.path\">" + folder + program + "</annotate>"),
              std::string::npos) << policy;
  // Help gets no action at all.
  EXPECT_EQ(policy.find("Help"), std::string::npos);
  EXPECT_NE(policy.find("\"org.freedesktop.policykit.exec.allow_gui\">true<"), std::string::npos);
}

// Root installs for the machine, but the entries in a person's home folder
// (and the folders made for them) must stay theirs.
TEST_F(InstallProcedureTest, EntriesInTheHomeFolderBelongToItsOwner) {
  // Giving files to another owner needs root, so otherwise the test is skipped.
  if (::geteuid() != 0) GTEST_SKIP() << "only root can give files away";
  // The home folder is given to a non-root owner, whose id the entries must then carry.
  ASSERT_EQ(::chown(box_.Home().c_str(), 65534, 65534), 0);
  ASSERT_TRUE(testing::WriteWholePayload(box_.PayloadFolder()));
  EXPECT_EQ(Run(true, FreeKilobytes(1 << 20), true).status, InstallStepStatus::kDone);

  // Checks both the folders the step makes under the home folder and the entries themselves.
  for (const std::string &path : {box_.Home() + "/.local", box_.Home() + "/.local/share/applications",
                                  box_.MenuFolder(), box_.MenuFolder() + "/Help.desktop", box_.Home() + "/Desktop",
                                  box_.DesktopEntry()}) {
    struct stat info {};
    // lstat checks the entry itself rather than anything a link points at.
    ASSERT_EQ(::lstat(path.c_str(), &info), 0) << path;
    EXPECT_EQ(info.st_uid, 65534u) << path;
  }
  struct stat installed {};
  ASSERT_EQ(::stat((box_.InstallFolder() + "Dravik").c_str(), &installed), 0);
  EXPECT_EQ(installed.st_uid, 0u) << "the installation itself stays root's";
}

TEST_F(InstallProcedureTest, EachEntryThatCannotBeWrittenIsReported) {
  ASSERT_TRUE(testing::WriteWholePayload(box_.PayloadFolder()));
  // A file where the applications folder should be.
  std::filesystem::create_directories(box_.Home() + "/.local/share");
  // A plain file sits where the applications folder should be, so no menu entry can be written.
  std::ofstream(box_.Home() + "/.local/share/applications") << "not a folder";

  const InstallStepResult result = Run(true);

  EXPECT_EQ(result.status, InstallStepStatus::kDone);
  // One message appears for each of the three menu entries, and the step still counts as done.
  EXPECT_EQ(window_.messages, std::vector<std::string>(3, "Error writting link"));
  // The desktop entry lies elsewhere and is still written.
  EXPECT_TRUE(InstallSandbox::Exists(box_.DesktopEntry()));
  EXPECT_EQ(::access(box_.DesktopEntry().c_str(), X_OK), 0) << "a desktop launcher must be executable";
}

}  // namespace
}  // namespace orlamo
