/*
 * Tests ReadTopicLines on files written into a temporary folder. Each case writes raw bytes, reads
 * them back, and checks both the opened flag and the decoded lines. The cases cover LF and CR LF
 * line ends, a missing final line end, empty lines, splitting long lines into 119-character
 * pieces, and Windows-1252 decoding to UTF-8. A second test checks that a missing path and a
 * folder both read as not opened.
 */
#include "help/topic_file.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "common/tests/test_files.h"

namespace orlamo::help {
namespace {

using orlamo::testing::TempFolder;

// The chars are copied byte for byte, so an escape such as \xE9 reaches the file as one byte.
void WriteText(const std::string &path, const std::string &text) {
  orlamo::testing::WriteBytes(path, std::vector<std::uint8_t>(text.begin(), text.end()));
}

struct Case {
  const char *name;
  std::string file;
  std::vector<std::string> lines;
};

TEST(ReadTopicLines, SplitsFilesIntoPaneLines) {
  const std::string line119(119, 'x');
  // 119 + 119 + 62 = 300; each piece uses its own letter, so a split at the wrong place shows in
  // the pieces compared.
  const std::string line300 = std::string(119, 'a') + std::string(119, 'b') + std::string(62, 'c');
  const Case cases[] = {
      {"empty file", "", {}},
      {"last line without line end", "one\ntwo", {"one", "two"}},
      {"last line with line end", "one\ntwo\n", {"one", "two"}},
      {"CR LF line ends", "one\r\ntwo\r\n", {"one", "two"}},
      {"empty lines kept in place", "\n\nfirst\n\nlast\n", {"", "", "first", "", "last"}},
      {"a line of exactly 119 characters stays one line", line119 + "\nnext\n", {line119, "next"}},
      {"a 300-character line becomes pieces of 119", line300 + "\n",
       {std::string(119, 'a'), std::string(119, 'b'), std::string(62, 'c')}},
      {"Windows-1252 decoded", "Vue d'ensemble \xE0 l'\xE9t\xE9\n", {"Vue d'ensemble à l'été"}},
      {"undefined bytes shown as marks", "a\x81z\n", {"a\uFFFDz"}},
  };
  TempFolder folder;
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = folder.File("topic.tkv");
    WriteText(path, c.file);
    const TopicLines read = ReadTopicLines(path);
    EXPECT_TRUE(read.opened);
    EXPECT_EQ(read.lines, c.lines);
  }
}

TEST(ReadTopicLines, RefusesWhatIsNoReadableFile) {
  TempFolder folder;
  // A directory with a topic-file name exists but is no regular file, so it must read as not
  // opened.
  std::filesystem::create_directory(folder.File("1e.tkv"));
  EXPECT_FALSE(ReadTopicLines(folder.File("missing.tkv")).opened);
  EXPECT_FALSE(ReadTopicLines(folder.File("1e.tkv")).opened);
  // A failed read must leave lines empty, not partly filled.
  EXPECT_TRUE(ReadTopicLines(folder.File("1e.tkv")).lines.empty());
}

}  // namespace
}  // namespace orlamo::help
