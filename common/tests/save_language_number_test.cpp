/*
 * Checks SaveLanguageNumber, which stores a language number in the settings file at a given path
 * and reports trouble through a callback that takes a caption and a text. The fixture records
 * every callback call in shown_ and can read the stored record back, so each test compares the
 * stored bytes and the messages shown. The cases cover an existing file changing only in its
 * language and a missing file being reported and created from the default record. They also cover
 * a failed write after that report, and a save of the unchanged language still rewriting the file
 * with its check value.
 */
#include "common/save_language_number.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "common/message_tables.h"
#include "common/tests/test_files.h"

namespace orlamo {
namespace {

using testing::ReadBytes;
using testing::TempFolder;
using testing::WriteBytes;

struct Shown {
  std::string caption;
  std::string text;
};

class SaveLanguageNumberTest : public ::testing::Test {
 protected:
  SettingsWriteResult Save(int language) {
    // The lambda captures this, so shown_ collects every message in the order it was shown.
    return SaveLanguageNumber(path_, language, [this](std::string_view caption, std::string_view text) {
      shown_.push_back({std::string(caption), std::string(text)});
    });
  }
  SettingsRecord Stored() const {
    SettingsRecord record;
    // If the read fails, the test is marked failed, but the record is still returned as it was
    // constructed.
    EXPECT_TRUE(ReadSettingsRecord(path_, record));
    return record;
  }

  TempFolder folder_;
  std::string path_ = folder_.File(kSettingsFileName);
  std::vector<Shown> shown_;
};

TEST_F(SaveLanguageNumberTest, ChangesOnlyTheLanguageOfAnInstalledFile) {
  auto installed = MakeInstallerSettingsRecord(kEnglish, "/opt/Tekvora OrlamoRecovery/");
  // Non-zero padding shows that bytes other than the language are kept, including the last padding
  // byte the check value comes from.
  installed.record.padding = {1, 2, 3};
  ASSERT_TRUE(WriteSettingsRecord(path_, installed.record).ok());

  ASSERT_TRUE(Save(kGerman).ok());

  SettingsRecord expected = installed.record;
  expected.languageNumber = kGerman;
  EXPECT_EQ(SettingsRecordToBytes(Stored()), SettingsRecordToBytes(expected));
  // The rewritten file must also carry a check value that matches its new record.
  EXPECT_TRUE(CheckSettingsFile(path_));
  EXPECT_TRUE(shown_.empty());
}

TEST_F(SaveLanguageNumberTest, MissingFileIsReportedAndCreatedFromTheDefault) {
  ASSERT_TRUE(Save(kItalian).ok());

  ASSERT_EQ(shown_.size(), 1u);
  EXPECT_EQ(shown_[0].caption, texts::kSettingsCaption);
  EXPECT_EQ(shown_[0].text, PickText(texts::kMissingFile, kItalian));
  SettingsRecord expected = MakeDefaultSettingsRecord();
  expected.languageNumber = kItalian;
  EXPECT_EQ(SettingsRecordToBytes(Stored()), SettingsRecordToBytes(expected));
  EXPECT_EQ(InstallFolderOf(Stored()).folder, "");
}

TEST_F(SaveLanguageNumberTest, FailedWriteIsReportedAfterTheMissingFile) {
  // The folder named here does not exist, so the write cannot even open its file.
  path_ = folder_.File("missing/") + kSettingsFileName;
  const SettingsWriteResult result = Save(kRomanian);
  EXPECT_EQ(result.status, SettingsWriteStatus::kOpenFailed);
  ASSERT_EQ(shown_.size(), 2u);
  EXPECT_EQ(shown_[1].text, PickText(texts::kMissingFile, kRomanian));
  EXPECT_FALSE(std::filesystem::exists(path_));
}

TEST_F(SaveLanguageNumberTest, SavingTheCurrentLanguageRewritesTheFile) {
  // A record without its check value, as another writer might leave it.
  auto installed = MakeInstallerSettingsRecord(kSpanish, "/opt/x/");
  const SettingsFileBytes bytes = SettingsFileBytesOf(installed.record);
  // Only the record bytes are written, without the four check bytes that follow them.
  WriteBytes(path_, {bytes.begin(), bytes.begin() + kSettingsRecordSize});

  ASSERT_TRUE(Save(kSpanish).ok());
  // After saving, the file holds the full record plus its check value, byte for byte as computed
  // from the same record.
  EXPECT_EQ(ReadBytes(path_), std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
  EXPECT_TRUE(shown_.empty());
}

}  // namespace
}  // namespace orlamo
