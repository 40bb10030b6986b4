/*
 * Reads the pane lines of a topic file through ReadPaneFileLines and decodes each from
 * Windows-1252 to UTF-8. A file that cannot be read leaves opened false and no lines.
 */
#include "help/topic_file.h"

#include "common/pane_file_lines.h"
#include "help/windows_1252.h"

namespace orlamo::help {

TopicLines ReadTopicLines(const std::string &path) {
  TopicLines result;
  const std::optional<std::vector<std::string>> lines = ReadPaneFileLines(path);
  if (!lines) return result;
  result.opened = true;
  for (const std::string &line : *lines) result.lines.push_back(DecodeWindows1252(line));
  return result;
}

}  // namespace orlamo::help
