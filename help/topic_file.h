#pragma once
// Reading a topic file into the lines of a pane.

#include <string>
#include <vector>

#include "common/pane_file_lines.h"

namespace orlamo::help {

struct TopicLines {
  bool opened = false;
  std::vector<std::string> lines;  // UTF-8, in file order
};

// The pane lines of the Windows-1252 file at `path` (ReadPaneFileLines),
// decoded. `opened` is false when the file cannot be opened or is not a
// regular file.
TopicLines ReadTopicLines(const std::string &path);

}  // namespace orlamo::help
