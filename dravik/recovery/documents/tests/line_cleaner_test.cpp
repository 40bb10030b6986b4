/*
 * Checks EmitCleanLine and EmitCleanLatin1Line through Lines, a LineSink that stores each emitted
 * line. The tests cover which bytes survive cleaning, how bad UTF-8 is replaced, and how a line
 * over the cap is split.
 */
#include "dravik/recovery/documents/line_cleaner.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace orlamo::documents {
namespace {

class Lines : public LineSink {
 public:
  void Line(std::string_view line) override { lines.emplace_back(line); }
  std::vector<std::string> lines;
};

std::vector<std::string> Clean(std::string_view raw, bool latin1 = false) {
  Lines lines;
  if (latin1) {
    EmitCleanLatin1Line(raw, lines);
  } else {
    EmitCleanLine(raw, lines);
  }
  return lines.lines;
}

using L = std::vector<std::string>;

TEST(LineCleanerTest, KeepsValidTextAndTabsOnly) {
  struct CleanCase {
    std::string raw;
    L lines;
  };
  // Control bytes except TAB vanish, C1 controls included, while NBSP stays. Each bad, overlong,
  // surrogate or cut byte becomes one U+FFFD. A line left empty or only white space emits nothing.
  const CleanCase cases[] = {
      {"plain", L{"plain"}},
      {"a\tb", L{"a\tb"}},
      {"bell\x07 nul" + std::string(1, '\0') + " del\x7F", L{"bell nul del"}},
      {"c1 \xC2\x85 control", L{"c1  control"}},
      {"\xC2\xA0nbsp kept", L{"\xC2\xA0nbsp kept"}},
      {"bad \xFF byte", L{"bad \xEF\xBF\xBD byte"}},
      {"overlong \xC0\xAF", L{"overlong \xEF\xBF\xBD\xEF\xBF\xBD"}},
      {"surrogate \xED\xA0\x80", L{"surrogate \xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"}},
      {"cut \xE2\x82", L{"cut \xEF\xBF\xBD\xEF\xBF\xBD"}},
      {"four \xF0\x9F\x98\x80", L{"four \xF0\x9F\x98\x80"}},
      {"", L{}},
      {" \t ", L{}},
      {"\x01\x02", L{}},
  };
  for (const CleanCase &c : cases) EXPECT_EQ(Clean(c.raw), c.lines) << c.raw;
  EXPECT_EQ(Clean("caf\xE9", true), L{"caf\xC3\xA9"});
}

// Lines longer than 64 KiB are cut into pieces, never inside a character.
TEST(LineCleanerTest, LongLinesAreCutAtCharacterBoundaries) {
  // Prefixes of 0, 1 and 2 bytes move where the 3-byte characters fall against the cap, so each
  // run cuts at a different point in a character.
  for (std::size_t prefix : {0, 1, 2}) {
    std::string raw(prefix, 'x');
    while (raw.size() < 3 * kMaxLineBytes) raw += "\xE2\x82\xAC";
    const L lines = Clean(raw);
    ASSERT_GE(lines.size(), 3u);
    std::string joined;
    for (const std::string &line : lines) {
      EXPECT_LE(line.size(), kMaxLineBytes);
      // No U+FFFD means no character was split by a cut.
      EXPECT_EQ(line.find("\xEF\xBF\xBD"), std::string::npos);
      joined += line;
    }
    // The pieces rejoin to raw exactly, so the split neither drops nor adds bytes.
    EXPECT_EQ(joined, raw);
  }
}

}  // namespace
}  // namespace orlamo::documents
