/*
 * Tests removal against a real installation made in a sandbox by the installer's own step, with
 * settings written as the installer writes them. Each test changes the installed tree, runs
 * PlanRemoval and CarryOut, and checks what is left on disk and what the report names. Cases cover
 * full removal in plain and machine-wide form, foreign and edited files, links inside and as the
 * installation folder, a packaged installation and settings naming no folder.
 */
#include "uninstall/removal.h"

#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "common/installed_file_list.h"
#include "common/settings_file.h"
#include "setup/install_procedure.h"
#include "setup/install_settings.h"
#include "tests/support/install_sandbox.h"
#include "tests/support/payload_files.h"

namespace orlamo {
namespace {

using testing::InstallSandbox;
using testing::ReadFileBytes;

// Installer window that shows nothing, so the install step runs unattended.
class QuietWindow : public InstallStepWindow {
 public:
  void ShowMessage(std::string_view) override {}
  void SetCaption(std::string_view) override {}
};

// Every path under `root`, so a test can compare a whole tree before and after.
std::vector<std::string> TreeOf(const std::string &root) {
  std::vector<std::string> paths;
  for (const auto &item : std::filesystem::recursive_directory_iterator(root)) paths.push_back(item.path().string());
  std::sort(paths.begin(), paths.end());
  return paths;
}

// A real installation made by the installer's own step, with the desktop
// entry, then the removal as U does it.
class RemovalTest : public ::testing::Test {
 protected:
  void SetUp() override { Install(false); }

  void Install(bool withRights) {
    ASSERT_TRUE(box_.Ok());
    std::filesystem::create_directories(box_.PayloadFolder());
    ASSERT_TRUE(testing::WriteWholePayload(box_.PayloadFolder()));
    std::filesystem::create_directories(box_.InstallFolder());
    QuietWindow window;
    const InstallStepResult installed = RunInstallStep(
        {box_.InstallFolder(), box_.PayloadFolder(), true, withRights},
        [](const std::string &) { return std::optional<std::uint64_t>(1 << 30); }, window);
    ASSERT_EQ(installed.installed.size(), kInstalledFileCount);
    ASSERT_FALSE(WriteInstallSettings(box_.SettingsPath(), 2, box_.InstallFolder()).has_value());
  }

  void ExpectNothingLeft();

  RemovalReport Remove() {
    const PlanResult plan = PlanRemoval(box_.SettingsPath());
    // EXPECT rather than ASSERT because gtest's ASSERT cannot be used in a function returning a
    // value; a failed plan is still passed to CarryOut.
    EXPECT_TRUE(plan.ok) << plan.error;
    return CarryOut(plan.plan);
  }

  InstallSandbox box_;
};

TEST_F(RemovalTest, RemovesEverythingTheInstallationMadeAndNothingElse) {
  // The first pass removes the installation SetUp made; the second installs again with rights into
  // the emptied sandbox and removes that.
  for (const bool withRights : {false, true}) {
    SCOPED_TRACE(withRights ? "machine-wide" : "plain");
    if (withRights) Install(true);
    const PlanResult plan = PlanRemoval(box_.SettingsPath());
    ASSERT_TRUE(plan.ok) << plan.error;
    EXPECT_EQ(plan.plan.files.size(), kInstalledFileCount);
    // With rights PlanEntries also counts the polkit action file, the one entry it plans apart
    // from the launcher entries.
    EXPECT_EQ(plan.plan.entries.size(), withRights ? 5u : 4u);
    EXPECT_NE(ConfirmationText(plan.plan).find("100 installed files"), std::string::npos);

    const RemovalReport report = CarryOut(plan.plan);
    EXPECT_TRUE(report.left.empty()) << ReportText(report);
    ExpectNothingLeft();
  }
}

void RemovalTest::ExpectNothingLeft() {
  EXPECT_FALSE(InstallSandbox::Exists(box_.InstallFolder()));
  EXPECT_FALSE(InstallSandbox::Exists(box_.SettingsPath()));
  EXPECT_FALSE(InstallSandbox::Exists(box_.MenuFolder()));
  EXPECT_FALSE(InstallSandbox::Exists(box_.DesktopEntry()));
  EXPECT_FALSE(InstallSandbox::Exists(box_.PolkitPolicy()));
  // Program files is the parent the installation folder sat in; only the folder itself must go.
  EXPECT_TRUE(InstallSandbox::Exists(box_.ProgramFiles()));
  // Only the folders the entries needed stay in the home folder.
  for (const std::string &path : TreeOf(box_.Home()))
    EXPECT_TRUE(std::filesystem::is_directory(path)) << path;
}

TEST_F(RemovalTest, FilesItDidNotMakeStayAndAreNamed) {
  // None of these is made by the installer: a foreign file, a name that differs from a listed one
  // only in case, and a folder, which is kept whatever its name.
  std::ofstream(box_.InstallFolder() + "recoveredtxt.txt") << "a rescued letter";
  std::ofstream(box_.InstallFolder() + "dravik") << "not a listed name: case counts";
  std::filesystem::create_directory(box_.InstallFolder() + "7e.tkv.d");
  // A foreign menu entry keeps the menu folder, and the edited entry no longer matches what the
  // installer wrote.
  std::ofstream(box_.MenuFolder() + "/Notes.desktop") << "[Desktop Entry]\n";
  std::ofstream(box_.MenuFolder() + "/Help.desktop", std::ios::app) << "Comment=edited by hand\n";
  // Reading a FIFO would wait for ever: it is not an entry the installer wrote.
  std::filesystem::remove(box_.DesktopEntry());
  ASSERT_EQ(::mkfifo(box_.DesktopEntry().c_str(), 0644), 0);

  const RemovalReport report = Remove();

  EXPECT_EQ(ReadFileBytes(box_.InstallFolder() + "recoveredtxt.txt"), "a rescued letter");
  EXPECT_TRUE(InstallSandbox::Exists(box_.InstallFolder() + "dravik"));
  EXPECT_TRUE(InstallSandbox::Exists(box_.MenuFolder() + "/Notes.desktop"));
  EXPECT_TRUE(InstallSandbox::Exists(box_.MenuFolder() + "/Help.desktop"));
  // The unchanged menu entry and the listed file beside the foreign ones still go.
  EXPECT_FALSE(InstallSandbox::Exists(box_.MenuFolder() + "/Dravik.desktop"));
  EXPECT_FALSE(InstallSandbox::Exists(box_.InstallFolder() + "Dravik"));
  const std::string text = ReportText(report);
  // The FIFO stays, named by its desktop path, because ReadWrittenFile refuses anything but a
  // regular file.
  EXPECT_TRUE(InstallSandbox::Exists(box_.DesktopEntry()));
  // The report must name each kept path, and the installation folder left because it is not empty.
  for (const std::string &kept : {std::string("recoveredtxt.txt"), std::string("Help.desktop"), std::string("Desktop/Dravik.desktop"),
                                  std::string("Tekvora OrlamoRecovery/ (it holds files")})
    EXPECT_NE(text.find(kept), std::string::npos) << kept << "\n" << text;
}

// Links inside the installation folder are removed as links (when under a
// listed name) or left; whatever they point at is never entered.
TEST_F(RemovalTest, SymbolicLinksAreNotFollowed) {
  const std::string outside = box_.Home() + "/documents";
  std::filesystem::create_directories(outside);
  std::ofstream(outside + "/Dravik") << "my own Dravik notes";
  std::ofstream(outside + "/le.tkv") << "my own";
  std::filesystem::remove(box_.InstallFolder() + "Help");
  // Help, a listed name, becomes a link to a file outside; the link must be unlinked while le.tkv
  // stays.
  ASSERT_EQ(::symlink((outside + "/le.tkv").c_str(), (box_.InstallFolder() + "Help").c_str()), 0);
  // more is a link to the outside folder under an unlisted name: kept and named, and never
  // entered.
  ASSERT_EQ(::symlink(outside.c_str(), (box_.InstallFolder() + "more").c_str()), 0);

  const RemovalReport report = Remove();

  // The outside folder holds a file named like an installed one, and it must survive.
  EXPECT_EQ(ReadFileBytes(outside + "/Dravik"), "my own Dravik notes");
  EXPECT_EQ(ReadFileBytes(outside + "/le.tkv"), "my own");
  EXPECT_FALSE(InstallSandbox::Exists(box_.InstallFolder() + "Help"));
  EXPECT_TRUE(std::filesystem::is_symlink(box_.InstallFolder() + "more"));
  EXPECT_NE(ReportText(report).find("more (not made by the installation)"), std::string::npos);
}

TEST_F(RemovalTest, InstallationFolderThatIsALinkIsRefused) {
  const std::string real = box_.Home() + "/real";
  // The real folder moves out and a link takes its place, so the settings now name the link.
  std::filesystem::rename(box_.InstallFolder(), real);
  ASSERT_EQ(::symlink(real.c_str(), (box_.ProgramFiles() + "/Tekvora OrlamoRecovery").c_str()), 0);

  const PlanResult plan = PlanRemoval(box_.SettingsPath());

  EXPECT_FALSE(plan.ok);
  EXPECT_NE(plan.error.find("symbolic link"), std::string::npos) << plan.error;
  // Refusal comes before any removal, so the real folder keeps its files.
  EXPECT_TRUE(InstallSandbox::Exists(real + "/Dravik"));
}

TEST_F(RemovalTest, PackagedInstallationIsLeftToThePackageManager) {
  std::ofstream(box_.InstallFolder() + kPackageMarkerName) << "package";
  const PlanResult plan = PlanRemoval(box_.SettingsPath());
  EXPECT_FALSE(plan.ok);
  EXPECT_NE(plan.error.find("apt remove orlamo-recovery"), std::string::npos) << plan.error;
}

TEST_F(RemovalTest, NoInstallationKnown) {
  struct Case {
    const char *name;
    std::function<void(const std::string &)> prepare;
    const char *error;
  };
  // The cases run one after the other on one sandbox: the second writes a default record where the
  // first removed the file.
  const Case cases[] = {
      {"settings-missing", [](const std::string &path) { std::filesystem::remove(path); }, "missing or damaged"},
      {"default-record", [](const std::string &path) { WriteSettingsRecord(path, MakeDefaultSettingsRecord()); },
       "names no installation folder"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    c.prepare(box_.SettingsPath());
    const PlanResult plan = PlanRemoval(box_.SettingsPath());
    EXPECT_FALSE(plan.ok);
    EXPECT_NE(plan.error.find(c.error), std::string::npos) << plan.error;
  }
  // Neither case removes anything from the installation folder.
  EXPECT_TRUE(InstallSandbox::Exists(box_.InstallFolder() + "Dravik"));
}

}  // namespace
}  // namespace orlamo
