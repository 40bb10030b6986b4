#pragma once
// The titles of the help tree, in the six languages. Rows are the topic
// numbers the viewer recognises an item by: 0 the root, 1 to 4 the groups,
// the others the topics. Texts are UTF-8 here; the tree shows them as they are.

#include <string_view>

namespace orlamo::help {

constexpr int kTitleRowCount = 21;
constexpr int kRootRow = 0;
constexpr int kLastGroupRow = 4;

// The title of `row` in `language`; a language outside 1 to 6 gives English,
// a row outside the table an empty text.
std::string_view TopicTitle(int row, int language);

// Window caption and EXIT button caption of the language (English when the
// number lies outside 1 to 6).
std::string_view WindowCaption(int language);
std::string_view ExitCaption(int language);

}  // namespace orlamo::help
