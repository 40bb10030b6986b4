/*
 * Maps tree titles to topic entries and file numbers to file names. FindTopic compares the text
 * with the title rows in a language: first the root and group rows, where a match finds nothing,
 * then kTopics in order, where the first matching entry is returned. TopicFileName builds each
 * name from a prefix (a number, "c" or "l") and the language suffix, shifts English numbers, and
 * gives Romanian the English licence.
 */
#include "help/topic_table.h"

#include <array>

#include "common/message_table.h"
#include "help/topic_titles.h"

namespace orlamo::help {
namespace {

using enum TopicLayout;

// In the order the titles are tested: a title matched earlier wins.
constexpr std::array<TopicEntry, 16> kTopics = {{
    {5, 1, kText, 0},
    {11, 14, kText, 0},
    {6, 2, kText, 0},
    {7, 3, kText, 0},
    {8, 4, kText, 0},
    {9, 5, kText, 0},
    {10, 6, kText, 0},
    {12, 7, kPicture, 148},
    {13, 8, kPicture, 149},
    {14, 9, kPicture, 150},
    {15, 10, kPicture, 151},
    {16, 11, kPicture, 152},
    {17, 12, kPicture, 153},
    {18, 13, kPicture, 154},
    {19, kContactFileNumber, kText, 0},
    {20, kLicenceFileNumber, kText, 0},
}};

// Entry 0 is empty; languages 1 to 6 follow in the order of the title tables.
const MessageTable kSuffixes = {"", "e", "fr", "d", "ita", "es", "r"};

// The number in the English file name: picture topics 8 to 13 one higher,
// and topic 14 in the name the shift left free.
int EnglishFileKey(int fileNumber) {
  // For example, picture topic 8 becomes "9e.tkv" and 13 becomes "14e.tkv", which frees 8 for
  // topic 14.
  if (fileNumber >= 8 && fileNumber <= 13) return fileNumber + 1;
  if (fileNumber == 14) return 8;
  return fileNumber;
}

}  // namespace

std::optional<TopicEntry> FindTopic(std::string_view text, int language) {
  // Groups are checked first, so a topic title that equals a group title in some language opens
  // nothing.
  for (int row = kRootRow; row <= kLastGroupRow; ++row) {
    if (text == TopicTitle(row, language)) return std::nullopt;
  }
  for (const TopicEntry &entry : kTopics) {
    if (text == TopicTitle(entry.row, language)) return entry;
  }
  return std::nullopt;
}

std::string TopicFileName(int language, int fileNumber) {
  if (fileNumber < 1 || fileNumber > kLicenceFileNumber) return {};
  language = ValidLanguageOrEnglish(language);
  const std::string_view suffix = PickText(kSuffixes, language);
  if (fileNumber == kContactFileNumber) return "c" + std::string(suffix) + ".tkv";
  if (fileNumber == kLicenceFileNumber) {
    return language == kRomanian ? std::string("le.tkv") : "l" + std::string(suffix) + ".tkv";
  }
  // Only English shifts numbers; file 8 in French stays "8fr.tkv".
  const int key = language == kEnglish ? EnglishFileKey(fileNumber) : fileNumber;
  return std::to_string(key) + std::string(suffix) + ".tkv";
}

std::string_view LanguageSuffix(int language) { return PickText(kSuffixes, language); }

}  // namespace orlamo::help
