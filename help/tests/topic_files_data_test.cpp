// The topic files shipped in the source tree: the names the installer
// delivers, the ones the viewer reads, and text a pane shows as written.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "help/topic_file.h"
#include "help/topic_table.h"

namespace orlamo::help {
namespace {

const std::string kTopicDir = ORLAMO_HELP_TOPIC_DIR;

// What the installer delivers: topics 1 to 14 in every language, the contact
// text in every language, the licence in all but Romanian.
std::set<std::string> DeliveredNames() {
  std::set<std::string> names;
  for (const char *suffix : {"e", "fr", "d", "ita", "es", "r"}) {
    for (int number = 1; number <= 14; ++number) names.insert(std::to_string(number) + suffix + ".tkv");
    names.insert(std::string("c") + suffix + ".tkv");
    if (std::string(suffix) != "r") names.insert(std::string("l") + suffix + ".tkv");
  }
  return names;
}

std::set<std::string> ShippedNames() {
  std::set<std::string> names;
  for (const auto &entry : std::filesystem::directory_iterator(kTopicDir)) {
    names.insert(entry.path().filename().string());
  }
  return names;
}

TEST(TopicFiles, ExactlyTheDeliveredNamesAreShipped) { EXPECT_EQ(ShippedNames(), DeliveredNames()); }

TEST(TopicFiles, EveryFileTheViewerReadsIsDelivered) {
  const std::set<std::string> delivered = DeliveredNames();
  for (int language = 1; language <= 6; ++language) {
    for (int number = 1; number <= 16; ++number) {
      EXPECT_TRUE(delivered.contains(TopicFileName(language, number))) << TopicFileName(language, number);
    }
  }
}

// Every line fits one pane line (no word cut at the 119th byte), every byte
// is defined in Windows-1252, and no file is empty.
TEST(TopicFiles, ReadAsWrittenInWindows1252) {
  for (const std::string &name : ShippedNames()) {
    SCOPED_TRACE(name);
    const TopicLines topic = ReadTopicLines(kTopicDir + "/" + name);
    ASSERT_TRUE(topic.opened);
    ASSERT_FALSE(topic.lines.empty());
    EXPECT_FALSE(topic.lines.front().empty()) << "starts with an empty line the pane would not show";
    const std::filesystem::path path = kTopicDir + "/" + name;
    std::size_t pieces = 0;
    std::ifstream in(path, std::ios::binary);
    for (std::string line; std::getline(in, line);) {
      ++pieces;
      EXPECT_LE(line.size(), kPaneLineLength) << line;
      EXPECT_EQ(line.find('\r'), std::string::npos) << "CR in: " << line;
    }
    EXPECT_EQ(pieces, topic.lines.size());
    for (const std::string &line : topic.lines) EXPECT_EQ(line.find("\uFFFD"), std::string::npos) << line;
  }
}

}  // namespace
}  // namespace orlamo::help
