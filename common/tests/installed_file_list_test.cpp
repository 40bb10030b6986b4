#include "common/installed_file_list.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace orlamo {
namespace {

// The help viewer opens topic N of language L as "<N><L>.tkv", its contact
// and licence pages as "c<L>.tkv" and "l<L>.tkv": every file it can ask for
// must be installed, exactly once.
TEST(InstalledFileListTest, HoldsEveryHelpFileOnceAndThePrograms) {
  const std::vector<std::string> names = InstalledFileList();
  ASSERT_EQ(names.size(), kInstalledFileCount);
  const std::set<std::string> distinct(names.begin(), names.end());
  EXPECT_EQ(distinct.size(), names.size()) << "a name is listed twice";

  for (const char *suffix : {"e", "fr", "d", "ita", "es", "r"}) {
    SCOPED_TRACE(suffix);
    for (int topic = 1; topic <= 14; ++topic)
      EXPECT_TRUE(distinct.count(std::to_string(topic) + suffix + ".tkv")) << topic;
    EXPECT_TRUE(distinct.count(std::string("c") + suffix + ".tkv"));
    EXPECT_EQ(distinct.count(std::string("l") + suffix + ".tkv"), std::string(suffix) == "r" ? 0u : 1u);
  }
  // The programs open the list and the uninstaller and its removal program
  // close it, without a suffix on this system.
  EXPECT_EQ(std::vector<std::string>(names.begin(), names.begin() + 3),
            (std::vector<std::string>{"Help", "Splash", "Dravik"}));
  EXPECT_EQ(std::vector<std::string>(names.end() - 2, names.end()), (std::vector<std::string>{"Uninstall", "U"}));
  EXPECT_EQ(names[3], "2e.tkv");
  EXPECT_EQ(names[81], "ce.tkv");
  EXPECT_EQ(names[87], "le.tkv");
  EXPECT_EQ(names[92], "1e.tkv");
}

TEST(InstalledFileListTest, RecognisesOnlyExactNames) {
  struct Case {
    const char *name;
    bool listed;
  };
  const Case cases[] = {
      {"Dravik", true},      {"U", true},        {"le.tkv", true},  {"lr.tkv", false},
      {"dravik", false},     {"Dravik.exe", false}, {"u", false},   {"15e.tkv", false},
      {"", false},           {"1e.tkv ", false},
  };
  for (const Case &c : cases) EXPECT_EQ(IsInstalledFileName(c.name), c.listed) << '"' << c.name << '"';
}

}  // namespace
}  // namespace orlamo
