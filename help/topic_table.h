#pragma once
// Which title opens which topic file, in which layout, with which picture,
// and the name of each topic file per language.

#include <optional>
#include <string>
#include <string_view>

namespace orlamo::help {

enum class TopicLayout { kText, kPicture };

struct TopicEntry {
  int row = 0;         // row of the title table
  int fileNumber = 0;  // 1 to 16
  TopicLayout layout = TopicLayout::kText;
  int picture = 0;     // bitmap number of a picture topic, 0 for a text topic
};

constexpr int kContactFileNumber = 15;
constexpr int kLicenceFileNumber = 16;

// The topic whose title in `language` is exactly `text`. Nothing for the
// root, the groups and texts that are no title.
std::optional<TopicEntry> FindTopic(std::string_view text, int language);

// True for the file numbers whose text goes under a picture (7 to 13).
constexpr bool IsPictureFileNumber(int fileNumber) { return fileNumber >= 7 && fileNumber <= 13; }

// The topic file name of a file number (1 to 16) in a language; a language
// outside 1 to 6 gives the English name, a number outside 1 to 16 nothing.
//
// English picture topics from number 8 on live one number higher ("9e.tkv"
// to "14e.tkv"), so the English text of topic 14 is "8e.tkv": it cannot
// share "14e.tkv" with the last picture topic. There is no Romanian licence
// text; Romanian shows the English one.
std::string TopicFileName(int language, int fileNumber);

// The file-name suffix of a language ("e", "fr", "d", "ita", "es", "r");
// English's for a number outside 1 to 6.
std::string_view LanguageSuffix(int language);

}  // namespace orlamo::help
