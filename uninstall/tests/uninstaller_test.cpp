/*
 * Tests RunUninstaller with fake services that record each message and each started program
 * instead of showing or running them. SetUp writes a small executable shell script as U into the
 * sandbox installation folder, and settings that name that folder. The tests cover starting a
 * fresh copy from a private scratch folder, refusing a scratch folder owned by someone else,
 * default records after damaged settings, and a removal program that is missing or fails to start.
 */
#include "uninstall/uninstaller.h"

#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "common/settings_file.h"
#include "common/settings_record.h"
#include "tests/support/install_sandbox.h"

namespace orlamo {
namespace {

using testing::InstallSandbox;
using testing::ReadFileBytes;

class UninstallerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(box_.Ok());
    std::filesystem::create_directories(box_.InstallFolder());
    std::ofstream(box_.InstallFolder() + "U") << "#!/bin/sh\n# the installed removal program\n";
    ASSERT_EQ(::chmod((box_.InstallFolder() + "U").c_str(), 0755), 0);
    const InstallerRecordResult record = MakeInstallerSettingsRecord(3, box_.InstallFolder());
    ASSERT_TRUE(record.ok);
    ASSERT_TRUE(WriteSettingsRecord(box_.SettingsPath(), record.record).ok());
    services_.showMessage = [this](std::string_view text) { messages_.emplace_back(text); };
    services_.start = [this](const std::string &program) {
      started_.push_back(program);
      // The fake start reports success without running anything.
      return StartResult{true, 4242, {}};
    };
  }

  // The tests expect RemovalScratchFolder to give this path inside the sandbox.
  std::string Scratch() const { return box_.Tmp() + "/OrlamoRec"; }

  InstallSandbox box_;
  UninstallerServices services_;
  std::vector<std::string> messages_;
  std::vector<std::string> started_;
};

TEST_F(UninstallerTest, StartsAFreshCopyFromAScratchFolderOfItsOwn) {
  // A copy an earlier run left behind is not what gets started.
  ASSERT_EQ(::mkdir(Scratch().c_str(), 0700), 0);
  // The stale copy must be replaced, not run: the started file's bytes must equal the installed
  // U's.
  std::ofstream(Scratch() + "/U") << "#!/bin/sh\n# stale\n";

  EXPECT_EQ(RunUninstaller(services_), kRemovalStarted);

  EXPECT_TRUE(messages_.empty());
  ASSERT_EQ(started_, std::vector<std::string>{Scratch() + "/U"});
  EXPECT_EQ(ReadFileBytes(started_[0]), ReadFileBytes(box_.InstallFolder() + "U"));
  // The copy must be executable and the scratch folder private to its owner, mode 0700.
  EXPECT_EQ(::access(started_[0].c_str(), X_OK), 0);
  struct stat info {};
  ASSERT_EQ(::stat(Scratch().c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0700u);
}

TEST_F(UninstallerTest, PlantedCopyInAForeignScratchFolderIsNotStarted) {
  // A scratch folder open to all; when run as root it is also handed to user and group 65534, so
  // another user owns it.
  ASSERT_EQ(::mkdir(Scratch().c_str(), 0777), 0);
  ASSERT_EQ(::chmod(Scratch().c_str(), 0777), 0);
  if (::geteuid() == 0) {
    ASSERT_EQ(::chown(Scratch().c_str(), 65534, 65534), 0);
  }
  const std::string planted = "#!/bin/sh\n# planted by someone else\n";
  std::ofstream(Scratch() + "/U") << planted;

  // RunUninstaller must fail before copying, leaving the planted file as it was.
  EXPECT_EQ(RunUninstaller(services_), kUninstallFailed);

  EXPECT_TRUE(started_.empty());
  ASSERT_EQ(messages_.size(), 1u);
  EXPECT_NE(messages_[0].find("scratch folder cannot be used"), std::string::npos) << messages_[0];
  EXPECT_EQ(ReadFileBytes(Scratch() + "/U"), planted);
}

TEST_F(UninstallerTest, MissingOrDamagedSettingsAreReplacedByTheDefaultRecord) {
  struct Case {
    const char *name;
    std::function<void(const std::string &)> damage;
  };
  const Case cases[] = {
      {"missing", [](const std::string &path) { std::filesystem::remove(path); }},
      {"wrong-check-value",
       [](const std::string &path) {
         std::fstream file(path, std::ios::in | std::ios::out | std::ios::binary);
         // Overwrites the byte at offset kSettingsRecordSize, just past the record, which
         // CheckSettingsFile must then reject.
         file.seekp(kSettingsRecordSize);
         file.put('\x7f');
       }},
      {"cut-short", [](const std::string &path) { std::filesystem::resize_file(path, 300); }},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    // SetUp again restores the installer's settings that the previous case damaged or replaced.
    SetUp();
    messages_.clear();
    c.damage(box_.SettingsPath());

    EXPECT_EQ(RunUninstaller(services_), kUninstallFailed);

    ASSERT_EQ(messages_.size(), 2u);
    EXPECT_EQ(messages_[0], "Configuration file error:Load default");
    EXPECT_NE(messages_[1].find("No installation folder is known"), std::string::npos);
    EXPECT_TRUE(started_.empty());
    EXPECT_TRUE(CheckSettingsFile(box_.SettingsPath()));
    SettingsRecord record;
    ASSERT_TRUE(ReadSettingsRecord(box_.SettingsPath(), record));
    // reservedValue3 tells the default record apart from the installer's, and its installation
    // folder is empty.
    EXPECT_EQ(record.reservedValue3, 1) << "the default record, not the installer's";
    EXPECT_EQ(record.installFolder[0], '\0');
  }
}

TEST_F(UninstallerTest, DefaultRecordThatCannotBeWrittenEndsIt) {
  // With ORLAMO_SYSTEM_DIR naming a folder that does not exist, the default record cannot be
  // opened for writing; the run stops after that message, without the no-installation one.
  testing::ScopedEnv system("ORLAMO_SYSTEM_DIR", box_.Home() + "/no such folder");
  EXPECT_EQ(RunUninstaller(services_), kUninstallFailed);
  EXPECT_EQ(messages_, (std::vector<std::string>{"Configuration file error:Load default",
                                                 "Could't open file:for writing confyg Full disk"}));
}

TEST_F(UninstallerTest, MissingRemovalProgramIsSaidAndNothingStarts) {
  // Even with a copy from an earlier run still in the scratch folder.
  ASSERT_EQ(::mkdir(Scratch().c_str(), 0700), 0);
  std::ofstream(Scratch() + "/U") << "#!/bin/sh\n";
  // U is checked before the scratch folder is touched, so the stale copy is never started.
  std::filesystem::remove(box_.InstallFolder() + "U");

  EXPECT_EQ(RunUninstaller(services_), kUninstallFailed);

  EXPECT_TRUE(started_.empty());
  ASSERT_EQ(messages_.size(), 1u);
  EXPECT_NE(messages_[0].find(box_.InstallFolder() + "U is missing"), std::string::npos) << messages_[0];
}

TEST_F(UninstallerTest, StartFailureIsSaid) {
  // The failure text from start is passed on inside the message.
  services_.start = [](const std::string &program) { return StartResult{false, -1, program + ": Exec format error"}; };
  EXPECT_EQ(RunUninstaller(services_), kUninstallFailed);
  ASSERT_EQ(messages_.size(), 1u);
  EXPECT_NE(messages_[0].find("Exec format error"), std::string::npos);
}

}  // namespace
}  // namespace orlamo
