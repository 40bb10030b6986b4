/*
 * Tests LoadHelpSettings against settings files written into a temporary folder that the
 * system-directory variable points to. Each test writes a record, or none, then loads it and
 * checks the reported messages, the language and the decoded folder.
 */
#include "help/help_settings.h"

#include <gtest/gtest.h>

#include <cstring>

#include "common/folder_encoding.h"
#include "common/settings_file.h"
#include "common/settings_record.h"
#include "common/tests/test_files.h"

namespace orlamo::help {
namespace {

using orlamo::testing::ScopedEnv;
using orlamo::testing::TempFolder;

class HelpSettingsTest : public ::testing::Test {
 protected:
  HelpSettings Load() {
    return LoadHelpSettings([this](std::string_view text) { messages_.emplace_back(text); });
  }
  void Store(const SettingsRecord &record) {
    ASSERT_TRUE(WriteSettingsRecord(system_.File(kSettingsFileName), record).ok());
  }
  static SettingsRecord RecordWith(int language, const std::string &storedFolder) {
    SettingsRecord record = MakeDefaultSettingsRecord();
    record.languageNumber = static_cast<std::int8_t>(language);
    // Copies the folder with its terminating NUL into the fixed-size field.
    std::memcpy(record.installFolder.data(), storedFolder.c_str(), storedFolder.size() + 1);
    return record;
  }

  TempFolder system_;
  // Declared after system_, so the folder exists before the variable points at it; members are
  // built in declaration order.
  ScopedEnv env_{kSystemDirVariable, system_.path()};
  std::vector<std::string> messages_;
};

TEST_F(HelpSettingsTest, WithoutAFileReportsAndStartsInEnglish) {
  const HelpSettings settings = Load();
  EXPECT_EQ(messages_, std::vector<std::string>{std::string(kSettingsOpenError)});
  EXPECT_EQ(settings.language, 1);
  EXPECT_EQ(settings.topicFolder, "");
}

struct Case {
  const char *name;
  int storedLanguage;
  std::string storedFolder;
  int language;
  std::string folder;
};

// Stored languages 9 and -3 read as 1, and an encoded folder comes back with its doubled
// backslashes made single.
TEST_F(HelpSettingsTest, TakesLanguageAndDecodedFolder) {
  const Case cases[] = {
      {"Romanian, plain folder", 6, "/opt/Tekvora OrlamoRecovery/", 6, "/opt/Tekvora OrlamoRecovery/"},
      {"doubled backslashes become single", 2, EncodeFolder("C:\\Program Files\\X\\"), 2, "C:\\Program Files\\X\\"},
      {"language outside 1 to 6 reads English", 9, "/opt/x/", 1, "/opt/x/"},
      {"negative language reads English", -3, "/opt/x/", 1, "/opt/x/"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    messages_.clear();
    // Each case overwrites the same file, and messages_ is cleared so that a case sees only its
    // own reports.
    Store(RecordWith(c.storedLanguage, c.storedFolder));
    const HelpSettings settings = Load();
    EXPECT_TRUE(messages_.empty());
    EXPECT_EQ(settings.language, c.language);
    EXPECT_EQ(settings.topicFolder, c.folder);
  }
}

TEST_F(HelpSettingsTest, NeedsNoCheckValue) {
  // A record without its check value, whose last byte makes the check fail.
  SettingsRecord record = RecordWith(3, "/opt/x/");
  record.padding[2] = 5;
  const SettingsRecordBytes bytes = SettingsRecordToBytes(record);
  orlamo::testing::WriteBytes(system_.File(kSettingsFileName), {bytes.begin(), bytes.end()});
  // Confirms that the file really fails its check before the load shows that the check is not
  // applied.
  ASSERT_FALSE(CheckSettingsFile(system_.File(kSettingsFileName)));
  const HelpSettings settings = Load();
  EXPECT_TRUE(messages_.empty());
  EXPECT_EQ(settings.language, 3);
  EXPECT_EQ(settings.topicFolder, "/opt/x/");
}

TEST_F(HelpSettingsTest, AFolderFieldWithoutEndIsReportedAndLeftEmpty) {
  SettingsRecord record = RecordWith(4, "");
  // With every byte set to 'a' the field has no end, so the load reports it as damaged but still
  // takes the language.
  record.installFolder.fill('a');
  Store(record);
  const HelpSettings settings = Load();
  ASSERT_EQ(messages_.size(), 1u);
  EXPECT_NE(messages_[0].find("damaged"), std::string::npos);
  EXPECT_EQ(settings.language, 4);
  EXPECT_EQ(settings.topicFolder, "");
}

}  // namespace
}  // namespace orlamo::help
