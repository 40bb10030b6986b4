/*
 * Checks the topic and title tables together: file names for every language and file number
 * against a written-out grid, unique names within a language, fallbacks for out-of-range languages
 * and numbers, distinct titles per language, and which exact title texts FindTopic maps to which
 * file and picture. The grid shows the English shift directly: row 8 holds "9e.tkv", row 14 holds
 * "8e.tkv", and the Romanian licence column repeats "le.tkv".
 */
#include "help/topic_table.h"

#include <gtest/gtest.h>

#include <array>
#include <set>
#include <string>

#include "help/topic_titles.h"

namespace orlamo::help {
namespace {

// File names by file number (rows 1 to 16) and language (columns 1 to 6).
const std::array<std::array<const char *, 6>, 16> kExpectedNames = {{
    {"1e.tkv", "1fr.tkv", "1d.tkv", "1ita.tkv", "1es.tkv", "1r.tkv"},
    {"2e.tkv", "2fr.tkv", "2d.tkv", "2ita.tkv", "2es.tkv", "2r.tkv"},
    {"3e.tkv", "3fr.tkv", "3d.tkv", "3ita.tkv", "3es.tkv", "3r.tkv"},
    {"4e.tkv", "4fr.tkv", "4d.tkv", "4ita.tkv", "4es.tkv", "4r.tkv"},
    {"5e.tkv", "5fr.tkv", "5d.tkv", "5ita.tkv", "5es.tkv", "5r.tkv"},
    {"6e.tkv", "6fr.tkv", "6d.tkv", "6ita.tkv", "6es.tkv", "6r.tkv"},
    {"7e.tkv", "7fr.tkv", "7d.tkv", "7ita.tkv", "7es.tkv", "7r.tkv"},
    {"9e.tkv", "8fr.tkv", "8d.tkv", "8ita.tkv", "8es.tkv", "8r.tkv"},
    {"10e.tkv", "9fr.tkv", "9d.tkv", "9ita.tkv", "9es.tkv", "9r.tkv"},
    {"11e.tkv", "10fr.tkv", "10d.tkv", "10ita.tkv", "10es.tkv", "10r.tkv"},
    {"12e.tkv", "11fr.tkv", "11d.tkv", "11ita.tkv", "11es.tkv", "11r.tkv"},
    {"13e.tkv", "12fr.tkv", "12d.tkv", "12ita.tkv", "12es.tkv", "12r.tkv"},
    {"14e.tkv", "13fr.tkv", "13d.tkv", "13ita.tkv", "13es.tkv", "13r.tkv"},
    {"8e.tkv", "14fr.tkv", "14d.tkv", "14ita.tkv", "14es.tkv", "14r.tkv"},
    {"ce.tkv", "cfr.tkv", "cd.tkv", "cita.tkv", "ces.tkv", "cr.tkv"},
    {"le.tkv", "lfr.tkv", "ld.tkv", "lita.tkv", "les.tkv", "le.tkv"},
}};

TEST(TopicFileName, NamesEveryTopicInEveryLanguage) {
  for (int number = 1; number <= 16; ++number) {
    for (int language = 1; language <= 6; ++language) {
      SCOPED_TRACE(testing::Message() << "file " << number << ", language " << language);
      // Both numbers start at 1, hence the -1. For example, file 14 in language 1 reads
      // kExpectedNames[13][0], which is "8e.tkv".
      EXPECT_EQ(TopicFileName(language, number), kExpectedNames[number - 1][language - 1]);
    }
  }
}

TEST(TopicFileName, NoTwoTopicsShareAFileWithinALanguage) {
  for (int language = 1; language <= 6; ++language) {
    std::set<std::string> names;
    for (int number = 1; number <= 16; ++number) {
      if (language == 6 && number == kLicenceFileNumber) continue;  // borrows the English licence
      // insert(...).second is false when the name is already in the set, which means two file
      // numbers produced the same name.
      EXPECT_TRUE(names.insert(TopicFileName(language, number)).second)
          << "language " << language << " file " << number << " reuses " << TopicFileName(language, number);
    }
  }
}

TEST(TopicFileName, OutsideTheTablesGivesEnglishOrNothing) {
  // The values lie just below, just above, below zero and far above 1 to 6. Each must fall back to
  // English, including the shifted "9e.tkv" for file 8.
  for (const int language : {0, 7, -1, 127}) {
    SCOPED_TRACE(language);
    EXPECT_EQ(TopicFileName(language, 1), "1e.tkv");
    EXPECT_EQ(TopicFileName(language, 8), "9e.tkv");
    EXPECT_EQ(TopicFileName(language, kLicenceFileNumber), "le.tkv");
  }
  // File numbers 0 and 17 lie just outside 1 to 16 and must give an empty name.
  EXPECT_EQ(TopicFileName(1, 0), "");
  EXPECT_EQ(TopicFileName(2, 17), "");
}

TEST(TopicTitle, EveryRowIsADistinctTitleInEveryLanguage) {
  for (int language = 1; language <= 6; ++language) {
    std::set<std::string_view> titles;
    // Row 0, the root title, is included, so it must also be non-empty and distinct in each
    // language.
    for (int row = 0; row < kTitleRowCount; ++row) {
      EXPECT_FALSE(TopicTitle(row, language).empty()) << "row " << row << " language " << language;
      // FindTopic returns the first exact match, so two rows with the same text in a language
      // would leave one of them unreachable. Italian rows 9 and 14 stay distinct only through
      // trailing blanks.
      EXPECT_TRUE(titles.insert(TopicTitle(row, language)).second) << "row " << row << " language " << language;
    }
  }
  EXPECT_EQ(TopicTitle(9, 4), "Inizio esplorazione  ");
  EXPECT_EQ(TopicTitle(5, 2), "Au sujet de cette technologie ");
  // Language 9 is outside 1 to 6, and the test expects the English title of row 3.
  EXPECT_EQ(TopicTitle(3, 9), TopicTitle(3, 1));
  // Row 21 is past the last title row and must give an empty view.
  EXPECT_EQ(TopicTitle(21, 1), "");
}

struct FindCase {
  const char *name;
  int language;
  std::string text;
  int fileNumber;  // 0: nothing happens
  // The expected bitmap number, 0 for text topics and for cases that find nothing.
  int picture;
};

TEST(FindTopic, RecognisesItemsByTheirExactTitle) {
  // The group rows are scanned before the topics, so German "Contact" matches a group and finds
  // nothing. "Balayage et réparation" is the French text of row 13, so it maps to file 8 and
  // picture 149.
  const FindCase cases[] = {
      {"root does nothing", 1, "Tekvora OrlamoRecovery", 0, 0},
      {"group does nothing", 3, "Wie zu", 0, 0},
      {"German 'Contact' is a group, not a topic", 3, "Contact", 0, 0},
      {"text topic", 1, "About this technology", 1, 0},
      {"trailing blank is part of the title", 2, "Au sujet de cette technologie ", 1, 0},
      {"without its trailing blank it is no title", 2, "Au sujet de cette technologie", 0, 0},
      {"Italian row 9, two trailing blanks", 4, "Inizio esplorazione  ", 5, 0},
      {"Italian row 14, no trailing blanks", 4, "Inizio esplorazione", 9, 150},
      {"English Select Disk", 1, "Select Disk", 8, 149},
      {"French row 13 title", 2, "Balayage et réparation", 8, 149},
      {"French row 14 title", 2, "Configuration", 9, 150},
      {"a title of another language", 1, "Configuration", 0, 0},
      {"case matters", 1, "select disk", 0, 0},
      {"hidden-row topic", 6, "Ce este Safe Mode si Normal Mode", 14, 0},
      {"last picture topic", 5, "Fije la lengua.", 13, 154},
      {"contact", 2, "Technical suport", kContactFileNumber, 0},
      {"Romanian licence", 6, "Licenta", kLicenceFileNumber, 0},
      {"language outside 1 to 6 reads English titles", 0, "Help", 12, 153},
      {"empty text", 1, "", 0, 0},
  };
  for (const FindCase &c : cases) {
    SCOPED_TRACE(c.name);
    const std::optional<TopicEntry> found = FindTopic(c.text, c.language);
    // ASSERT ends the case before found is dereferenced when presence differs from what is
    // expected.
    ASSERT_EQ(found.has_value(), c.fileNumber != 0);
    if (!found) continue;
    EXPECT_EQ(found->fileNumber, c.fileNumber);
    EXPECT_EQ(found->picture, c.picture);
    // Ties the layout column of the table to the 7 to 13 range that IsPictureFileNumber accepts.
    EXPECT_EQ(found->layout == TopicLayout::kPicture, IsPictureFileNumber(c.fileNumber));
  }
}

}  // namespace
}  // namespace orlamo::help
